// Keeps the catalogue library non-empty while its units are being written.
namespace quorvex { int catalogueAnchor = 0; }
