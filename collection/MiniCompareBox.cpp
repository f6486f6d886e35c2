/*
 * Builds a modal window holding two miniature cards in a horizontal splitter and fills them with
 * two records. The identifier form of Execute turns each identifier into a list position through
 * FindByIdentifier and hands the records found there to the record form. The record form keeps the
 * list and both records and refuses with an error message when either record is missing. Otherwise
 * it centres the window, fills both cards through FormShow and runs the window modally. Each card
 * is handed the kept list along with its record.
 */
#include "collection/MiniCompareBox.h"

#include "model/CodeTables.h"
#include "platform/markup/THtmlLite.h"
#include "ui/CardStyle.h"
#include "ui/MiniatureCard.h"
#include "ui/WindowUtilities.h"
#include "platform/system/FontFamilies.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

TMiniCompareBox::TMiniCompareBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("MiniCompareBox"));
    setWindowTitle(QStringLiteral("Astravel\u00AE Miniature Comparison"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QFont verdana = qv::NamedFont(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    setFont(verdana);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("TheMainPanel"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    Splitter1 = new QSplitter(Qt::Horizontal, panel);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    m_Card1 = new TMiniatureCard(Splitter1);
    m_Card2 = new TMiniatureCard(Splitter1);
    // The halves' parts carry the card's names with 1 (left) or 2 (right).
    for (TMiniatureCard* card : {m_Card1, m_Card2}) {
        // The left card gets suffix 1 and the right one 2; the suffix is added to the card's own
        // name here and to its named parts below.
        const QString suffix = card == m_Card1 ? QStringLiteral("1") : QStringLiteral("2");
        card->setObjectName(QStringLiteral("TheDisplayPanel") + suffix);
        card->setMinimumWidth(0);
        // The text's panel and the oval behind it, named as the other parts.
        card->TheAbilityText->parentWidget()->setObjectName(QStringLiteral("TheAbilitiesPanel"));
        for (TRoundedShape* shape : card->TheCardPanel->findChildren<TRoundedShape*>(Qt::FindDirectChildrenOnly))
            if (shape != card->TheStatsShape)
                shape->setObjectName(QStringLiteral("TheAbilitiesOval"));
        // The abilities text is the half's one control: it takes the focus
        // (and Tab), so that the keys scroll a text longer than its panel.
        card->TheAbilityText->setFocusPolicy(Qt::StrongFocus);
        // This renaming runs after the abilities panel and oval are named, so they get the suffix
        // too: TheAbilitiesPanel on the left card becomes TheAbilitiesPanel1. findChildren does
        // not return the card itself, so the name set on it above is not suffixed twice.
        for (QWidget* part : card->findChildren<QWidget*>())
            if (part->objectName().startsWith(QLatin1String("The")))
                part->setObjectName(part->objectName() + suffix);
        Splitter1->addWidget(card);
    }
    // Both halves start at the same width.
    Splitter1->setSizes({388, 388});
    // The halves keep the form's widths: the handle cannot be dragged.
    Splitter1->handle(1)->setEnabled(Splitter1CanResize());
    // An arrow cursor keeps the disabled handle from looking as if it could be dragged.
    Splitter1->handle(1)->setCursor(Qt::ArrowCursor);
    panelLayout->addWidget(Splitter1);
    layout->addWidget(panel);

    SetFormSize(this, QSize(780, 696));
}

int TMiniCompareBox::FindByIdentifier(int identifier) const
{
    if (!m_List)
        return -1;
    // A linear scan: when two records carry the same identifier the earlier position wins, and
    // empty entries are skipped.
    for (int i = 0; i < m_List->Count(); ++i) {
        const TMiniatureData* r = m_List->Items(i);
        if (r && r->MiniID == identifier)
            return i;
    }
    return -1;
}

void TMiniCompareBox::Execute(const TMiniatureList* list, int firstId, int secondId)
{
    m_List = list;
    const int first = FindByIdentifier(firstId);
    const int second = FindByIdentifier(secondId);
    // Without a list both records are null, so the other form shows the error and opens nothing.
    Execute(list, list ? list->Items(first) : nullptr, list ? list->Items(second) : nullptr);
}

void TMiniCompareBox::Execute(const TMiniatureList* list, const TMiniatureData* first, const TMiniatureData* second)
{
    // The list and records are kept before the check, so the display methods read the values of
    // this call.
    m_List = list;
    m_First = first;
    m_Second = second;
    if (!first || !second) {
        DisplayErrorMessage(MessageId::CharacterResourceError, parentWidget());
        return;
    }
    // Centred on the screen.
    CentreOnScreen(this);
    // The cards are filled before exec, so the window first appears showing both records.
    FormShow();
    // The window opens on its first control, the left half's text.
    m_Card1->TheAbilityText->setFocus(Qt::OtherFocusReason);
    exec();
}

void TMiniCompareBox::FormShow()
{
    DisplayMiniature1();
    DisplayMiniature2();
}

void TMiniCompareBox::DisplayMiniature1()
{
    if (m_First)
        m_Card1->ShowRecord(*m_First, m_List, m_First->SpecialAbilities);
}

void TMiniCompareBox::DisplayMiniature2()
{
    if (m_Second)
        m_Card2->ShowRecord(*m_Second, m_List, m_Second->SpecialAbilities);
}

#include "moc_MiniCompareBox.cpp"
