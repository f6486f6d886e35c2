#pragma once
// The pictures of the small dialogs: the artwork beside the dialogs'
// choices. They are drawn, not loaded, so they look the same at every size
// and need no resource.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace dialogpictures {

enum class Scene { Booster, Export, About };
// The artwork of a dialog: a figure on its base under a starry sky, with a
// booster pack, an export sheet or nothing beside it.
QPixmap ScenePicture(Scene scene, const QSize& size);

} // namespace dialogpictures
