#include "ui/WindowUtilities.h"

#include "model/CodeTables.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "platform/SystemInfo.h"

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
