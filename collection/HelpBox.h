#pragma once
// What the five help windows share: one HTML document carried in the
// executable, shown in a viewer that opens at the top every time, in a
// window that opens maximised. Two of them can also search their document.
#include <QColor>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;
class THtmlLite;

class THelpBox : public QDialog {
    Q_OBJECT
public:
    // Loads the document anew and shows the window modally. A document that
    // is not carried raises qv::ResourceError and the window does not open.
    void Execute();

    // Loads the document into the viewer without showing the window.
    void LoadDocument();

    // Gives the viewer the input focus.
    virtual void FormShow();

    THtmlLite* Viewer() const { return m_Viewer; }
    QString ResourceName() const { return m_ResourceName; }

    // The documents' background colours.
    static QColor creamColor() { return QColor(255, 251, 240); }

protected:
    struct Description {
        QString objectName;      // the form's own name
        QString resourceName;    // "HTML" resource
        QString caption;
        QString viewerName;
        QColor background;
    };
    THelpBox(QWidget* owner, const Description& description);

    // The viewer, made by the base; windows that need a different layout
    // place it themselves.
    THtmlLite* m_Viewer = nullptr;

    void showEvent(QShowEvent* event) override;

private:
    QString m_ResourceName;
};

// A help window whose document can be searched: the viewer stands in the
// panel at the top, the search row below it.
class TSearchableHelpBox : public THelpBox {
    Q_OBJECT
public:
    void FormShow() override;
    // Places the panel and the search row from the window's outer height.
    void FormResize();
    // Finds the next occurrence of the search text after the caret, wrapping
    // once to the top; beeps when the document does not hold it.
    void SearchButtonClick();
    void TheSearchStringChange();

    QWidget* TheDisplayPanel = nullptr;
    QPushButton* SearchButton = nullptr;
    QLineEdit* TheSearchString = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    TSearchableHelpBox(QWidget* owner, const Description& description);
    void resizeEvent(QResizeEvent* event) override;
};
