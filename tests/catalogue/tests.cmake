# The media test reads every picture from the resource library the build makes.
if(TARGET catalogue_tst_media)
  add_dependencies(catalogue_tst_media quorvex_resource_library)
endif()
