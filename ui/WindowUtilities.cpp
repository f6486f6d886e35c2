#include "ui/WindowUtilities.h"

#include "model/CodeTables.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "platform/SystemInfo.h"

#include <QIcon>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

void DisplayErrorMessage(int messageId, QWidget* parent)
{
    qv::messageBox(parent, qv::stringTableText(messageId), qv::applicationTitle(),
                   MessageBoxKind::Error);
}

void DisplaySystemError(const QString& text, int systemErrorCode, QWidget* parent)
{
    qv::messageBox(parent, text + QStringLiteral(": ") + qv::systemErrorText(systemErrorCode),
                   qv::applicationTitle(), MessageBoxKind::Error);
}

int GetVisibleColumnsWidth(QTreeWidget* list)
{
    if (!list)
        return 0;
    int width = 0;
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->isColumnHidden(column))
            continue;
        const int w = list->columnWidth(column);
        if (w > 0)
            width += w;
    }
    return width;
}

int GetColumnTextLength(QTreeWidget* list, int column)
{
    if (!list || column < 0)
        return 0;
    int longest = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (item)
            longest = std::max(longest, static_cast<int>(item->text(column).size()));
    }
    return longest;
}

void SetToolHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    widget->setStatusTip(hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint);
    widget->setProperty("hint", hint);
}

QToolButton* AddToolBarButton(QToolBar* bar, const char* name, const QPixmap& picture, const QString& hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(39, 38);
    button->setAutoRaise(true);
    SetToolHint(button, hint);
    bar->addWidget(button);
    return button;
}
