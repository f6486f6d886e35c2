// The one unit of the libraries that make the precompiled header a folder's
// tests share: the header is made for the units that use it, so each has one.
