#pragma once
// One run of the custom builder: a new record, the six pages shown one at a
// time as the page flow says, and on finish the record made whole, saved to
// the custom-miniature file and the catalogue reloaded so the new miniature
// is listed at once.
#include <QString>
#include <functional>

class QWidget;
class TMiniatureData;

// Runs the builder with `owner` as the pages' owner; the custom-miniature
// file is the one in dataDirectory. `reload` rebuilds the catalogue after a
// successful save. True when a miniature was saved.
bool RunCustomBuilder(QWidget* owner, const QString& dataDirectory, const std::function<void()>& reload);

// Writes the record to the custom-miniature file and tells the player how it
// went: on success the catalogue is reloaded. True when written.
bool SaveCustomMiniatureRecord(QWidget* owner, TMiniatureData& record, const std::function<void()>& reload);
