// Keeps the platform library non-empty while its units are being written.
namespace quorvex { int platformAnchor = 0; }
