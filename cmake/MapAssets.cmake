# Assets of the map page, bundled into the program's resources at build time:
# - Leaflet from the Debian package libjs-leaflet;
# - the country outlines of the offline layer (Natural Earth 1:110m, TopoJSON) from the npm
#   package world-atlas, fetched once with npm pack and checked against a pinned hash.
set(QUORVEL_MAP_ASSETS ${CMAKE_BINARY_DIR}/map-assets)
file(MAKE_DIRECTORY ${QUORVEL_MAP_ASSETS})

set(_leaflet_dir /usr/share/javascript/leaflet)
foreach(f leaflet.js leaflet.css)
    if(NOT EXISTS ${_leaflet_dir}/${f})
        message(FATAL_ERROR "Leaflet not found in ${_leaflet_dir}: install libjs-leaflet (scripts/install-deps.sh)")
    endif()
    configure_file(${_leaflet_dir}/${f} ${QUORVEL_MAP_ASSETS}/${f} COPYONLY)
endforeach()

set(_atlas_version 2.0.2)
set(_atlas_sha256 2516c915867c7baf18ddec727aec46c315541a07cfb3d79a6559b05d5e94eee8)
set(_outlines ${QUORVEL_MAP_ASSETS}/countries-110m.json)
set(_have_outlines FALSE)
if(EXISTS ${_outlines})
    file(SHA256 ${_outlines} _hash)
    if(_hash STREQUAL _atlas_sha256)
        set(_have_outlines TRUE)
    endif()
endif()
if(NOT _have_outlines)
    find_program(NPM_EXECUTABLE npm)
    if(NOT NPM_EXECUTABLE)
        message(FATAL_ERROR "npm is needed once to fetch world-atlas ${_atlas_version} (scripts/install-deps.sh)")
    endif()
    set(_work ${CMAKE_BINARY_DIR}/map-assets-fetch)
    file(REMOVE_RECURSE ${_work})
    file(MAKE_DIRECTORY ${_work})
    message(STATUS "Fetching world-atlas ${_atlas_version} with npm pack")
    execute_process(COMMAND ${NPM_EXECUTABLE} pack world-atlas@${_atlas_version} --silent
                    WORKING_DIRECTORY ${_work} RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err TIMEOUT 300)
    if(NOT _rc EQUAL 0 OR NOT EXISTS ${_work}/world-atlas-${_atlas_version}.tgz)
        message(FATAL_ERROR "npm pack world-atlas@${_atlas_version} failed: ${_err}")
    endif()
    file(ARCHIVE_EXTRACT INPUT ${_work}/world-atlas-${_atlas_version}.tgz DESTINATION ${_work}
         PATTERNS package/countries-110m.json package/LICENSE)
    file(SHA256 ${_work}/package/countries-110m.json _hash)
    if(NOT _hash STREQUAL _atlas_sha256)
        message(FATAL_ERROR "world-atlas countries-110m.json does not match its pinned hash (got ${_hash})")
    endif()
    file(COPY_FILE ${_work}/package/countries-110m.json ${_outlines})
    file(COPY_FILE ${_work}/package/LICENSE ${QUORVEL_MAP_ASSETS}/world-atlas-LICENSE)
    file(REMOVE_RECURSE ${_work})
endif()

# The outlines as a script of the page (a local page may not fetch files).
file(READ ${_outlines} QUORVEL_OUTLINES_JSON)
file(CONFIGURE OUTPUT ${QUORVEL_MAP_ASSETS}/outlines.js
     CONTENT "// Natural Earth country outlines (public domain), from world-atlas ${_atlas_version} (ISC).\nwindow.quorvelOutlines = @QUORVEL_OUTLINES_JSON@;\n"
     @ONLY)
