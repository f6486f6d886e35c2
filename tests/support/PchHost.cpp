// The one unit of the library that makes the precompiled header all tests
// share: the header is made for the units that use it, so the library has one.
