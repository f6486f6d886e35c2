// Keeps the app library non-empty while its units are being written.
namespace quorvex { int appAnchor = 0; }
