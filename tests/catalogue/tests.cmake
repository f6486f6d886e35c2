# The media test reads every picture from the resource library the build makes.
add_dependencies(catalogue_tests quorvex_resource_library)
