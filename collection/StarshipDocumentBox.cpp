/*
 * Base dialog for the starship rule documents. The protected constructor names the window, fills
 * it with one TWebBrowser and keeps the resource name. Execute sizes and centres the window from
 * the opener's bounds, loads the resource into the browser and then runs the window modally. Each
 * show the program asks for gives the browser the focus.
 */
#include "collection/StarshipDocumentBox.h"
#include "ui/WindowUtilities.h"

#include "platform/markup/TWebBrowser.h"

#include <QShowEvent>
#include <QVBoxLayout>

TStarshipDocumentBox::TStarshipDocumentBox(QWidget* owner, const QString& objectName, const QString& caption,
                                           const QString& browserName, const QString& resourceName)
    : QDialog(owner), m_ResourceName(resourceName)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // CentreWithOwnerSize never makes the window smaller than this minimum size.
    setMinimumSize(564, 502);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Browser = new TWebBrowser(this);
    m_Browser->setObjectName(browserName);
    layout->addWidget(m_Browser);
}

bool TStarshipDocumentBox::LoadDocument() { return m_Browser->LoadFromResource(m_ResourceName); }

void TStarshipDocumentBox::Execute(const QRect& ownerBounds)
{
    CentreWithOwnerSize(this, ownerBounds, 10, 70);
    // The result is ignored: a resource that fails to load only leaves the browser empty, and the
    // window still opens.
    LoadDocument();
    exec();
}

// With the focus on the browser, the keyboard scrolls the document at once.
void TStarshipDocumentBox::FormShow() { m_Browser->setFocus(Qt::OtherFocusReason); }

void TStarshipDocumentBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

#include "moc_StarshipDocumentBox.cpp"
