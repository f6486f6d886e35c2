// The one unit of the library that makes the precompiled header all tests
// share: a library needs a unit, and this one loads no header itself.
