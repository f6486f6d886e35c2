#include "squads/SquadPictureBox.h"

#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "ui/WindowUtilities.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <exception>

namespace {

constexpr char kCredit1[] = "Miniature pictures are the property of Astravel Games";
constexpr char kCredit2[] = "and are shown here with their kind permission.";
// White space between a picture and its cell's edges: a card drawn from the
// cell's first row of pixels has its top edge merge with the title bar or
// the line above, and reads as cut off.
constexpr int kPictureMargin = 6;

} // namespace

TSquadPictureBox::TSquadPictureBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SquadPictureBox"));
    m_FormCaption = QStringLiteral("Astravel\u00AE Miniature Squad - ");
    setWindowTitle(m_FormCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    TheFourPanel = makeGrid(4, &m_Four);
    TheFourPanel->setObjectName(QStringLiteral("TheFourPanel"));
    TheSixPanel = makeGrid(6, &m_Six);
    TheSixPanel->setObjectName(QStringLiteral("TheSixPanel"));
    TheNinePanel = makeGrid(9, &m_Nine);
    TheNinePanel->setObjectName(QStringLiteral("TheNinePanel"));
    TheTwelvePanel = makeGrid(12, &m_Twelve);
    TheTwelvePanel->setObjectName(QStringLiteral("TheTwelvePanel"));
    TheSixteenPanel = makeGrid(16, &m_Sixteen);
    TheSixteenPanel->setObjectName(QStringLiteral("TheSixteenPanel"));
    // The window holds pictures only, no control: the window itself takes
    // the focus, so that the keys it answers reach it and the player's
    // focus is never nowhere.
    setFocusPolicy(Qt::StrongFocus);
}

QWidget* TSquadPictureBox::makeGrid(int cells, QList<Cell>* out)
{
    auto* grid = new QWidget(this);
    QFont creditFont = font();
    creditFont.setPixelSize(9);
    for (int i = 1; i <= cells; ++i) {
        Cell cell;
        cell.Panel = new QWidget(grid);
        cell.Panel->setObjectName(QStringLiteral("Panel%1_%2").arg(cells).arg(i));
        cell.Panel->setAutoFillBackground(true);
        QPalette white = cell.Panel->palette();
        white.setColor(QPalette::Window, Qt::white);
        cell.Panel->setPalette(white);
        cell.Image = new QLabel(cell.Panel);
        cell.Image->setAlignment(Qt::AlignCenter);
        cell.Credit1 = new QLabel(QString::fromLatin1(kCredit1), cell.Panel);
        cell.Credit2 = new QLabel(QString::fromLatin1(kCredit2), cell.Panel);
        for (QLabel* credit : {cell.Credit1, cell.Credit2}) {
            credit->setFont(creditFont);
            credit->setAlignment(Qt::AlignCenter);
            QPalette grey = credit->palette();
            grey.setColor(QPalette::WindowText, QColor(110, 110, 110));
            credit->setPalette(grey);
        }
        out->append(cell);
    }
    return grid;
}

TSquadPictureBox::Grid TSquadPictureBox::GridFor(int members)
{
    if (members <= 4)
        return {4, 2, 2, QSize(600, 600)};
    if (members <= 6)
        return {6, 3, 2, QSize(840, 640)};
    if (members <= 9)
        return {9, 3, 3, QSize(820, 720)};
    if (members <= 12)
        return {12, 4, 3, QSize(1024, 720)};
    return {16, 4, 4, QSize(1024, 804)};
}

QRect TSquadPictureBox::CellRect(int cw, int ch, int columns, int rows, int index)
{
    const int c = index % columns;
    const int r = index / columns;
    const int w = cw / columns;
    const int h = ch / rows;
    return QRect(c == 0 ? 0 : w * c + 1, r == 0 ? 0 : h * r + 1, w, h);
}

void TSquadPictureBox::Execute(const TMiniatureList* list, const std::vector<const TMiniatureData*>* members,
                               const QString& squadName)
{
    if (!list || !members) {
        DisplayErrorMessage(MessageId::CharacterResourceError, parentWidget());
        return;
    }
    m_DataList = list;
    m_Members = members;
    m_SquadName = squadName;
    const Grid grid = GridFor(int(members->size()));
    // The grid's size, or as much of it as the screen holds; centred on the
    // desktop, not on the owner.
    resize(grid.ClientSize);
    CentreOnScreen(this);
    setFixedSize(size());
    setFocus(Qt::OtherFocusReason);
    exec();
}

void TSquadPictureBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The screen can still take the window smaller once it is shown (the window
// manager's frame was not known when it was placed): the cells follow. The
// pictures are shown unscaled, so they stay as they were decoded.
void TSquadPictureBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!isVisible())
        return;
    const Grid grid = GridFor(m_Members ? int(m_Members->size()) : 0);
    const auto [panel, cells] = gridParts(grid.Cells);
    placeCells(panel, *cells, grid.Columns, grid.Rows);
}

std::pair<QWidget*, const QList<TSquadPictureBox::Cell>*> TSquadPictureBox::gridParts(int cells) const
{
    switch (cells) {
    case 4: return {TheFourPanel, &m_Four};
    case 6: return {TheSixPanel, &m_Six};
    case 9: return {TheNinePanel, &m_Nine};
    case 12: return {TheTwelvePanel, &m_Twelve};
    default: return {TheSixteenPanel, &m_Sixteen};
    }
}

void TSquadPictureBox::FormShow()
{
    setWindowTitle(m_FormCaption + m_SquadName);
    const int n = m_Members ? int(m_Members->size()) : 0;
    QWidget* front = nullptr;
    switch (GridFor(n).Cells) {
    case 4: front = TheFourPanel; FillFourGrid(); break;
    case 6: front = TheSixPanel; FillSixGrid(); break;
    case 9: front = TheNinePanel; FillNineGrid(); break;
    case 12: front = TheTwelvePanel; FillTwelveGrid(); break;
    default: front = TheSixteenPanel; FillSixteenGrid(); break;
    }
    for (QWidget* grid : {TheFourPanel, TheSixPanel, TheNinePanel, TheTwelvePanel, TheSixteenPanel}) {
        grid->setGeometry(rect());
        grid->setVisible(grid == front);
    }
    front->raise();
}

void TSquadPictureBox::FillFourGrid() { fillGrid(TheFourPanel, m_Four, 2, 2); }
void TSquadPictureBox::FillSixGrid() { fillGrid(TheSixPanel, m_Six, 3, 2); }
void TSquadPictureBox::FillNineGrid() { fillGrid(TheNinePanel, m_Nine, 3, 3); }
void TSquadPictureBox::FillTwelveGrid() { fillGrid(TheTwelvePanel, m_Twelve, 4, 3); }
void TSquadPictureBox::FillSixteenGrid() { fillGrid(TheSixteenPanel, m_Sixteen, 4, 4); }

void TSquadPictureBox::fillGrid(QWidget* panel, const QList<Cell>& cells, int columns, int rows)
{
    placeCells(panel, cells, columns, rows);
    for (const Cell& cell : cells)
        cell.Image->clear();
    if (!m_Members)
        return;
    // The first picture that cannot be shown ends the loading: the cells
    // after it stay empty, and nothing is reported.
    try {
        for (size_t i = 0; i < m_Members->size(); ++i) {
            const TMiniatureData* m = (*m_Members)[i];
            if (int(i) >= cells.size() || !m)
                break;
            QPixmap picture;
            if (m->IsCustom || m->IsDynamic)
                LoadJpegFromFile(m->CharacterJPGImage, &picture);
            else
                LoadJpegFromResource(m->CharacterJPGImage, &picture);
            // Centred and unscaled: a picture larger than its place shows
            // its middle, cut at the place's edges.
            cells[int(i)].Image->setPixmap(picture);
        }
    } catch (const std::exception&) {
    }
}

void TSquadPictureBox::placeCells(QWidget* panel, const QList<Cell>& cells, int columns, int rows)
{
    const int cw = width();
    const int ch = height();
    panel->setGeometry(0, 0, cw, ch);
    for (int i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const QRect r = CellRect(cw, ch, columns, rows, i);
        cell.Panel->setGeometry(r);
        const int creditHeight = cell.Credit1->sizeHint().height();
        cell.Credit2->setGeometry(0, r.height() - creditHeight - 2, r.width(), creditHeight);
        cell.Credit1->setGeometry(0, r.height() - 2 * creditHeight - 2, r.width(), creditHeight);
        cell.Image->setGeometry(kPictureMargin, kPictureMargin, std::max(0, r.width() - 2 * kPictureMargin),
                                std::max(0, r.height() - 2 * creditHeight - 4 - kPictureMargin));
    }
}

#include "moc_SquadPictureBox.cpp"
