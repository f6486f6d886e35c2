/*
 * Makes the pieces the builder's pages share: a right-aligned Back, Next and Cancel row and a
 * large bold heading. Each widget gets the page as its parent, and the caller places the returned
 * layout and label.
 */
#include "squads/builder/WizardButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

WizardButtons MakeWizardButtons(QDialog* page)
{
    WizardButtons b;
    auto make = [page](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, page);
        button->setObjectName(QString::fromLatin1(name));
        // Only Next, made the default below, answers Enter; without this a focused Back or Cancel
        // would take it.
        button->setAutoDefault(false);
        button->setMinimumWidth(80);
        return button;
    };
    b.Back = make("BackButton", QStringLiteral("Back"));
    b.Next = make("NextButton", QStringLiteral("Next"));
    b.Cancel = make("CancelBtn", QStringLiteral("Cancel"));
    b.Next->setDefault(true);
    b.Row = new QHBoxLayout;
    b.Row->addStretch(1);
    b.Row->addWidget(b.Back);
    b.Row->addWidget(b.Next);
    b.Row->addSpacing(12);
    b.Row->addWidget(b.Cancel);
    return b;
}

QLabel* MakeWizardHeading(QDialog* page, const QString& text)
{
    auto* heading = new QLabel(text, page);
    heading->setObjectName(QStringLiteral("HeadingLabel"));
    QFont f = page->font();
    // A 10 pt page font gives 13.5 pt.
    f.setPointSizeF(f.pointSizeF() * 1.35);
    f.setBold(true);
    heading->setFont(f);
    heading->setWordWrap(true);
    return heading;
}
