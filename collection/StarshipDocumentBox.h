#pragma once
// What the two rule windows of the starship game share: one browser filling
// the window, the document built from the program's HTML resource, placed
// over the starship window that opens it.
#include <QDialog>
#include <QRect>

class TWebBrowser;

class TStarshipDocumentBox : public QDialog {
    Q_OBJECT
public:
    // Gives the window the opener's size less 10 wide and 70 high (never
    // below its minimum), centred on the desktop, builds the document and
    // shows the window modally. A document that is not carried leaves the window empty.
    void Execute(const QRect& ownerBounds);
    // Builds the document without showing the window; false without it.
    bool LoadDocument();
    void FormShow();

    TWebBrowser* Browser() const { return m_Browser; }
    QString ResourceName() const { return m_ResourceName; }

protected:
    TStarshipDocumentBox(QWidget* owner, const QString& objectName, const QString& caption,
                         const QString& browserName, const QString& resourceName);
    void showEvent(QShowEvent* event) override;

    TWebBrowser* m_Browser = nullptr;

private:
    QString m_ResourceName;
};
