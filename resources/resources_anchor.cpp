// An object library needs one translation unit of its own; the resource
// objects are added to it by the build.
namespace quorvex { int resourcesAnchor = 0; }
