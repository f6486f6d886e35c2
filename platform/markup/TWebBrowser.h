#pragma once
// The browser of the starship rule documents. It shows an HTML document the
// program carries and the pictures that document names with the program's
// own resource links, "res://quorvex.exe/<TYPE>/<NAME>", found by name
// without regard to case. It loads nothing else: no file, no network, no
// other program's resources; links are not followed; and it shows no
// context menu.
#include <QByteArray>
#include <QTextBrowser>

class TWebBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent = nullptr);

    // Builds the document from the bytes of the program's HTML resource of
    // that name; false (and an empty document) when there is none.
    bool LoadFromResource(const QString& resourceName);
    // Builds the document from HTML bytes (UTF-8 unless the document says
    // otherwise).
    void LoadFromBytes(const QByteArray& html);

    // Resolves a resource link to its type and name; false for any other
    // address (another scheme, another program, a malformed path).
    static bool ResolveResourceLink(const QUrl& url, QString* type, QString* name);

    QVariant loadResource(int type, const QUrl& name) override;

    // The document's plain text (tests).
    QString DocumentText() const;
};
