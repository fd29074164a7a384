# Copies jQuery 1.12.4 into the build tree, refusing any other version: the module asks for that file by name.
if(NOT EXISTS "${SOURCE}")
    message(FATAL_ERROR "jQuery is missing: ${SOURCE} does not exist. Run `./run setup` (npm ci installs "
        "jquery@1.12.4 from package-lock.json) and build again.")
endif()
file(READ "${SOURCE}" head LIMIT 200)
if(NOT head MATCHES "jQuery v1\\.12\\.4 ")
    message(FATAL_ERROR "${SOURCE} is not jQuery 1.12.4 (its first line does not name that version); "
        "run `./run setup` to install the pinned package.")
endif()
get_filename_component(dir "${TARGET}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(COPY_FILE "${SOURCE}" "${TARGET}" ONLY_IF_DIFFERENT)
