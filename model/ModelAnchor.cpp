// Keeps the model library non-empty while its units are being written.
namespace quorvex { int modelAnchor = 0; }
