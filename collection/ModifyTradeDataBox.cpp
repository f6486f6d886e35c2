/*
 * Builds and runs a modal dialog that shows one miniature's card and lets the player edit its five
 * trade values, which are stored under the machine name and the record's set and number. Execute
 * keeps the list, the machine name and the record, then runs the dialog; the show event fills the
 * card and reads the stored values. m_ValuesRead records whether that read succeeded. Each box's
 * typing is filtered. The Execute button checks the boxes only when the values were read, then
 * saves. m_Result, which Execute returns, turns true only after a successful save.
 */
#include "collection/ModifyTradeDataBox.h"

#include "collection/CollectionListBox.h"
#include "collection/StoredCounts.h"
#include "ui/CardStyle.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "ui/MiniatureCard.h"
#include "ui/WindowUtilities.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Places a card label at a fixed position, because the card panel has no layout and every part on
// it is set by geometry.
QLabel* cardLabel(QWidget* parent, const char* name, const QFont& font, Qt::Alignment align,
                  const QRect& geometry)
{
    QLabel* label = MakeCardLabel(parent, QString::fromLatin1(name), font, align);
    label->setGeometry(geometry);
    return label;
}

// A box whose text is not a valid trade value counts 0: an empty box gives 0 and "12" gives 12.
int valueOf(const QLineEdit* box)
{
    return IsTradeValueText(box->text()) ? box->text().toInt() : 0;
}

} // namespace

bool IsTradeValueText(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Checking each character first rejects text that toInt would still take, such as a sign, so
    // "-5" and "+5" are both refused.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // toInt fails on values above the int range, such as "9999999999", so an over-long run of
    // digits is refused as well; the boxes allow at most nine digits, which always fit.
    bool ok = false;
    text.toInt(&ok, 10);
    return ok;
}

TModifyMercaviaBox::TModifyMercaviaBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TModifyMercaviaBox"));
    setWindowTitle(QStringLiteral("Edit Mercavia® Data"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(4);

    TheCharacterImage = new QLabel(this);
    TheCharacterImage->setObjectName(QStringLiteral("TheCharacterImage"));
    TheCharacterImage->setFixedSize(392, 168);
    TheCharacterImage->setAlignment(Qt::AlignCenter);
    outer->addWidget(TheCharacterImage, 0, Qt::AlignHCenter);
    const char* credits[2][2] = {
        {"TheCreditLabel1", "Pictures are the property of Astravel Games"},
        {"TheCreditLabel2", "and are shown here with their kind permission."},
    };
    for (const auto& c : credits) {
        auto* l = new QLabel(QString::fromLatin1(c[1]), this);
        l->setObjectName(QString::fromLatin1(c[0]));
        l->setFont(CardPixelFont(QStringLiteral("Verdana"), 10, false));
        l->setAlignment(Qt::AlignCenter);
        outer->addWidget(l);
    }

    // The statistics card, laid out as on every other card.
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("TheCardPanel"));
    card->setFixedSize(392, 108);
    // Created before the labels, the shape lies beneath them, since later sibling widgets are
    // stacked on top.
    TheStatsShape = new TRoundedShape(card);
    TheStatsShape->setObjectName(QStringLiteral("TheStatsShape"));
    TheStatsShape->setGeometry(0, 0, 392, 108);
    const QFont bold13 = CardPixelFont(QStringLiteral("Arial"), 13, true);
    TheNameBox = new TCardNameBox(card);
    TheNameBox->setGeometry(4, 6, 384, 20);
    TheFactionImage = new QLabel(card);
    TheFactionImage->setObjectName(QStringLiteral("TheFactionImage"));
    TheFactionImage->setScaledContents(true);
    TheFactionImage->setGeometry(15, 33, 36, 36);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    TheHitPointsBox = cardLabel(card, "TheHitPointsBox", bold13, left, {81, 31, 220, 17});
    TheDefenseBox = cardLabel(card, "TheDefenseBox", bold13, left, {81, 49, 220, 17});
    TheAttackBox = cardLabel(card, "TheAttackBox", bold13, left, {81, 67, 220, 17});
    TheDamageBox = cardLabel(card, "TheDamageBox", bold13, left, {81, 85, 220, 17});
    TheCostBox = cardLabel(card, "TheCostBox", CardPixelFont(QStringLiteral("Verdana"), 27, false, true),
                           Qt::AlignCenter, {334, 38, 50, 30});
    TheSetNumberBox = cardLabel(card, "TheSetNumberBox", CardPixelFont(QStringLiteral("Verdana"), 16, true),
                                Qt::AlignCenter, {4, 72, 70, 30});
    outer->addWidget(card, 0, Qt::AlignHCenter);

    // The lower panel: the owned count and the five values.
    auto* values = new QWidget(this);
    values->setObjectName(QStringLiteral("TheLowerPanel"));
    auto* grid = new QGridLayout(values);
    grid->setContentsMargins(4, 8, 4, 4);
    grid->setHorizontalSpacing(8);
    // Each box starts at "0" and takes at most nine characters, so any value typed fits an int;
    // the label's buddy lets its & key move the focus to the box.
    auto addBox = [&](const char* name, const QString& caption, int row, int column) {
        auto* box = new QLineEdit(QStringLiteral("0"), values);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(9);
        box->setFixedWidth(70);
        auto* label = new QLabel(caption, values);
        label->setBuddy(box);
        // Each logical column takes two grid columns, label then box: column 1 uses grid columns 2
        // and 3.
        grid->addWidget(label, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
        // textEdited fires only on the player's edits, not on setText, so the filter's own setText
        // does not call it again and FormShow fills the boxes unfiltered.
        connect(box, &QLineEdit::textEdited, this, [this, box] { NumericEditBoxChange(box); });
        return box;
    };
    HaveEditBox = addBox("HaveEditBox", QStringLiteral("Have"), 0, 0);
    auto* note = new QLabel(QStringLiteral("(Modify only in the main screen)"), values);
    note->setObjectName(QStringLiteral("HaveNoteLabel"));
    // The note fills both grid columns of the second logical column, beside the owned count.
    grid->addWidget(note, 0, 2, 1, 2);
    WantEditBox = addBox("WantEditBox", QStringLiteral("&Want"), 1, 0);
    ToTradeEditBox = addBox("ToTradeEditBox", QStringLiteral("To &Trade"), 1, 1);
    ToSellEditBox = addBox("ToSellEditBox", QStringLiteral("To &Sell"), 2, 0);
    BaggedEditBox = addBox("BaggedEditBox", QStringLiteral("&Bagged"), 2, 1);
    PriceEditBox = addBox("PriceEditBox", QStringLiteral("&Price ($)"), 3, 0);
    // The owned count is shown only: it cannot be typed in or focused, so Tab and the filter pass
    // it by.
    HaveEditBox->setReadOnly(true);
    HaveEditBox->setFocusPolicy(Qt::NoFocus);
    QPalette grey = HaveEditBox->palette();
    grey.setColor(QPalette::Base, QColor(212, 208, 200));
    HaveEditBox->setPalette(grey);
    outer->addWidget(values);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ExecuteButton = new QPushButton(QStringLiteral("Execute"), this);
    ExecuteButton->setObjectName(QStringLiteral("ExecuteButton"));
    ExecuteButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(ExecuteButton);
    buttons->addWidget(CancelButton);
    outer->addLayout(buttons);
    connect(ExecuteButton, &QPushButton::clicked, this, &TModifyMercaviaBox::ExecuteButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Tab runs through the five editable boxes in their layout order, then the two buttons.
    setTabOrder(WantEditBox, ToTradeEditBox);
    setTabOrder(ToTradeEditBox, ToSellEditBox);
    setTabOrder(ToSellEditBox, BaggedEditBox);
    setTabOrder(BaggedEditBox, PriceEditBox);
    setTabOrder(PriceEditBox, ExecuteButton);
    setTabOrder(ExecuteButton, CancelButton);
    // SetFixedSize makes the dialog exactly the size its layout needs and keeps the player from
    // resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool TModifyMercaviaBox::Execute(const TMiniatureList& list, const QString& machineName,
                                 TMiniatureData& record)
{
    m_List = &list;
    m_MachineName = machineName;
    m_Record = &record;
    // Reset for each run, so a true from an earlier run is not returned after a cancel.
    m_Result = false;
    // In the centre of the screen, not of the trade list.
    CentreOnScreen(this);
    exec();
    return m_Result;
}

void TModifyMercaviaBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when the window is restored; filling
    // only on the program's own show keeps such an event from replacing the player's typing with
    // the stored values.
    if (!event->spontaneous())
        FormShow();
}

void TModifyMercaviaBox::FormShow()
{
    if (!m_Record)
        return;
    const TMiniatureData& r = *m_Record;
    // The values are read first; the card below is filled whether or not that read succeeded.
    ReadStoredValues();

    TheNameBox->setText(r.Name);
    ShowCardCost(TheCostBox, r.PlayCost);
    // Shown as the record's number over its set's size within the list, for example "12/60".
    TheSetNumberBox->setText(QString::number(r.Number) + QLatin1Char('/')
                             + QString::number(CountSetMembers(m_List, &r)));
    const QPixmap picture = LoadMiniaturePicture(r);
    // A picture taller than the 168-pixel frame is scaled down to it, keeping its proportions; a
    // shorter or missing picture is shown as it is.
    TheCharacterImage->setPixmap(picture.isNull() || picture.height() <= 168
                                     ? picture
                                     : picture.scaledToHeight(168, Qt::SmoothTransformation));
    TheHitPointsBox->setText(CardHitPointsText(r.HitPoints));
    TheDefenseBox->setText(CardDefenseText(r.Defense));
    TheAttackBox->setText(CardAttackText(r.Attack));
    TheDamageBox->setText(CardDamageText(r.Damage));
    const FactionStyle style = FactionColorTable(r.Faction);
    TheFactionImage->setPixmap(MakeFactionImage(style.ImageIndex, 32));
    const QColor colour = ColorFromBgr(style.Color);
    TheStatsShape->SetBrushColor(colour);
    // Each label's window colour is set to the faction colour.
    for (QLabel* l : {TheNameBox, TheCostBox, TheSetNumberBox, TheHitPointsBox, TheDefenseBox,
                      TheAttackBox, TheDamageBox}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colour);
        l->setPalette(pal);
    }
    // The focus starts on Want because the owned count cannot take it.
    WantEditBox->setFocus(Qt::OtherFocusReason);
}

bool TModifyMercaviaBox::ReadStoredValues()
{
    if (!m_Record)
        return false;
    const TMiniatureData& r = *m_Record;
    // The read reports its success through m_ValuesRead, which the show lambda below,
    // ExecuteButtonClick and SaveTradeData all depend on.
    const TradeValues v = ReadTradeValues(m_MachineName, r.Set, r.Number, &m_ValuesRead);
    // Values the store did not give are not shown as 0: a 0 the player
    // keeps would be written over the stored value. The owned count comes
    // from the same store.
    const auto show = [this](QLineEdit* box, int value) {
        box->setText(m_ValuesRead ? QString::number(value) : QString());
    };
    // The owned count is read only after the trade values were read; otherwise the 0 passed here
    // becomes an empty box like the rest.
    show(HaveEditBox, m_ValuesRead ? ReadInventoryCount(m_MachineName, r.Set, r.Number) : 0);
    show(BaggedEditBox, v.Bagged);
    show(WantEditBox, v.Want);
    show(ToTradeEditBox, v.ToTrade);
    show(ToSellEditBox, v.ToSell);
    show(PriceEditBox, v.Price);
    return m_ValuesRead;
}

void TModifyMercaviaBox::NumericEditBoxChange(QLineEdit* box)
{
    // A missing box and the read-only owned count are left alone.
    if (!box || box->isReadOnly())
        return;
    const QString text = box->text();
    // An empty text is let through so the player can clear a box before typing a new value.
    if (text.isEmpty() || IsTradeValueText(text))
        return;
    // The last character is dropped, so typing "a" after "12" gives back "12"; the cursor is then
    // put at the end of what is left.
    box->setText(text.left(text.size() - 1));
    box->setCursorPosition(box->text().size());
}

bool TModifyMercaviaBox::ValidateTradeData()
{
    QString message;
    // The message text is loaded once, for whichever box fails.
    LoadResourceString(MessageId::EnterNumericValue, &message);
    // The boxes are checked in this order, not the Tab order, and only the first bad one is
    // reported: with Want "5" and To Trade empty, To Trade is emptied and focused and the
    // remaining boxes are not looked at.
    for (QLineEdit* box : {WantEditBox, ToTradeEditBox, ToSellEditBox, PriceEditBox, BaggedEditBox}) {
        if (IsTradeValueText(box->text()))
            continue;
        qv::messageBox(this, message, qv::applicationTitle(), qv::MbOk | qv::MbIconError);
        box->clear();
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

TradeValues TModifyMercaviaBox::EditedValues() const
{
    TradeValues v;
    v.Bagged = valueOf(BaggedEditBox);
    v.Want = valueOf(WantEditBox);
    v.ToTrade = valueOf(ToTradeEditBox);
    v.ToSell = valueOf(ToSellEditBox);
    v.Price = valueOf(PriceEditBox);
    return v;
}

bool TModifyMercaviaBox::SaveTradeData()
{
    // StoredValuesReady is given whether the shown values were never read, a text for the player
    // and a way to read them again; a false from it stops the save before anything is written.
    if (!m_Record
        || !StoredValuesReady(this, !m_ValuesRead, QStringLiteral("the window now shows the stored trade values"),
                              [this] { return ReadStoredValues(); }))
        return false;
    // Success only when WriteTradeValues reports it; the five values come from the boxes through
    // EditedValues.
    if (WriteTradeValues(m_MachineName, m_Record->Set, m_Record->Number, EditedValues()))
        return true;
    // The store's last error text is added to the message.
    qv::messageBox(this,
                   QStringLiteral("The trade values could not be saved; the stored ones are kept.\n\n")
                       + RegLastError(),
                   qv::applicationTitle(), qv::MbOk | qv::MbIconError);
    return false;
}

void TModifyMercaviaBox::ExecuteButtonClick()
{
    // Values never read are read again before anything is checked: the
    // boxes left empty for them are no mistake of the player's.
    if ((m_ValuesRead && !ValidateTradeData()) || !SaveTradeData())
        return;
    // Set before accept so that Execute, which returns after exec, gives true.
    m_Result = true;
    accept();
}

#include "moc_ModifyTradeDataBox.cpp"
