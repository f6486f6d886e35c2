#pragma once
// The pictures of the small dialogs: the set emblems of the booster dialog
// and the artwork beside the dialogs' choices. They are drawn, not loaded, so
// they look the same at every size and need no resource.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace dialogpictures {

// A 32-pixel emblem for a set: a coloured shield with the set's initials.
// setIndex picks the colour; an empty name draws the all-sets emblem.
QPixmap SetEmblem(const QString& setName, int setIndex, int size = 32);

enum class Scene { Booster, Export, About };
// The artwork of a dialog: a figure on its base under a starry sky, with a
// booster pack, an export sheet or nothing beside it.
QPixmap ScenePicture(Scene scene, const QSize& size);

} // namespace dialogpictures
