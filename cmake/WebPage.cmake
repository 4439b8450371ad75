# The `web` target: build/web/spraycool.html, one self-contained page.
# 1. npm ci in web/ from the committed lock file (esbuild, uPlot, puppeteer-core);
# 2. the WebAssembly core, an emscripten project configured by emcmake in
#    build/web/wasm, so that no flag of this build reaches em++;
# 3. the page bundled and inlined by web/tools/build-page.mjs.
include(ExternalProject)

find_program(SPRAY_EMCMAKE emcmake)
find_program(SPRAY_NODE node)
find_program(SPRAY_NPM npm)
if(NOT SPRAY_EMCMAKE OR NOT SPRAY_NODE OR NOT SPRAY_NPM)
  message(FATAL_ERROR "The browser page needs emscripten, node and npm (tools/install-packages.sh installs them); "
                      "or configure with -DSPRAY_BUILD_WEB=OFF")
endif()

set(SPRAY_WEB_DIR "${CMAKE_BINARY_DIR}/web")
set(SPRAY_WEB_CORE "${SPRAY_WEB_DIR}/wasm/spraycool_core.js")
set(SPRAY_WEB_PAGE "${SPRAY_WEB_DIR}/spraycool.html")
# Debian's emscripten runs its optimizer with acorn from Debian's Node modules.
set(spray_emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

add_custom_command(
  OUTPUT "${SPRAY_WEB_DIR}/npm-ci.stamp"
  COMMAND ${SPRAY_NPM} ci --no-audit --no-fund
  COMMAND ${CMAKE_COMMAND} -E touch "${SPRAY_WEB_DIR}/npm-ci.stamp"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/package.json" "${CMAKE_SOURCE_DIR}/web/package-lock.json"
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/web"
  COMMENT "Installing the page's npm packages (npm ci)")

# The emscripten build runs as one step of this one: it takes the cores itself.
cmake_host_system_information(RESULT spray_cores QUERY NUMBER_OF_LOGICAL_CORES)
ExternalProject_Add(spraycool_wasm
  SOURCE_DIR "${CMAKE_SOURCE_DIR}/web"
  BINARY_DIR "${SPRAY_WEB_DIR}/wasm"
  CONFIGURE_COMMAND ${spray_emscripten_env} ${SPRAY_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
                    -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${spray_emscripten_env} ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${spray_cores}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${SPRAY_WEB_CORE}"
  USES_TERMINAL_BUILD ON)

file(GLOB spray_web_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/src/*" "${CMAKE_SOURCE_DIR}/web/tools/*.mjs")
add_custom_command(
  OUTPUT "${SPRAY_WEB_PAGE}"
  COMMAND ${SPRAY_NODE} "${CMAKE_SOURCE_DIR}/web/tools/build-page.mjs" "${SPRAY_WEB_CORE}" "${SPRAY_WEB_PAGE}"
  DEPENDS "${SPRAY_WEB_CORE}" "${SPRAY_WEB_DIR}/npm-ci.stamp" ${spray_web_sources}
          "${CMAKE_SOURCE_DIR}/ui/pictures/about.svg" "${CMAKE_SOURCE_DIR}/ui/pictures/schematic.svg"
          "${CMAKE_SOURCE_DIR}/ui/pictures/banner.svg" "${CMAKE_SOURCE_DIR}/ui/pictures/about.txt"
          "${CMAKE_SOURCE_DIR}/ui/pictures/schematic.txt"
  COMMENT "Writing the page ${SPRAY_WEB_PAGE}")
add_custom_target(web ALL DEPENDS "${SPRAY_WEB_PAGE}")
add_dependencies(web spraycool_wasm)

include(GNUInstallDirs)
install(FILES "${SPRAY_WEB_PAGE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/spraycool)

if(SPRAY_BUILD_TESTS)
  # The binding under Node against spray-eval, and the page in Debian's
  # Chromium, headless, driven by puppeteer-core.
  add_test(NAME web_binding
           COMMAND ${SPRAY_NODE} --test "${CMAKE_SOURCE_DIR}/web/tests/binding.test.mjs")
  add_test(NAME web_page
           COMMAND ${SPRAY_NODE} --test "${CMAKE_SOURCE_DIR}/web/tests/page.test.mjs")
  # The page as users meet it: printed (the PDFs read back with poppler-utils'
  # pdftotext), at widths from 320 to 1920 px, saving a chart, pasting.
  add_test(NAME web_layout
           COMMAND ${SPRAY_NODE} --test "${CMAKE_SOURCE_DIR}/web/tests/layout.test.mjs")
  set_tests_properties(web_binding web_page web_layout PROPERTIES
    LABELS web
    ENVIRONMENT "SPRAY_WEB_CORE=${SPRAY_WEB_CORE};SPRAY_WEB_PAGE=${SPRAY_WEB_PAGE};SPRAY_EVAL=$<TARGET_FILE:spray-eval>")
  set_tests_properties(web_page web_layout PROPERTIES TIMEOUT 600)

  # The page's charts against the window's: the window's program writes what
  # it draws (offscreen, under en_US numbers as the page's browser has them)
  # for the page test to compare with.
  set(spray_charts_json "${SPRAY_WEB_DIR}/charts-drawn.json")
  add_test(NAME charts_drawn_dump
           COMMAND sh "${CMAKE_SOURCE_DIR}/ui/tests/run_offscreen.sh" $<TARGET_FILE:charts_drawn_dump>)
  set_tests_properties(charts_drawn_dump PROPERTIES
    FIXTURES_SETUP charts_drawn
    ENVIRONMENT "SPRAY_CHARTS_JSON=${spray_charts_json};LC_ALL=en_US.UTF-8")
  add_test(NAME web_charts
           COMMAND ${SPRAY_NODE} --test "${CMAKE_SOURCE_DIR}/web/tests/charts.test.mjs")
  set_tests_properties(web_charts PROPERTIES
    LABELS web
    FIXTURES_REQUIRED charts_drawn
    TIMEOUT 300
    ENVIRONMENT "SPRAY_WEB_PAGE=${SPRAY_WEB_PAGE};SPRAY_CHARTS_JSON=${spray_charts_json}")

  # Studies across the front-ends: saved by the window, Python and the page,
  # opened by the others; the test runs the window's program offscreen and
  # Python with the module of the build.
  add_test(NAME web_study
           COMMAND ${SPRAY_NODE} --test "${CMAKE_SOURCE_DIR}/web/tests/study.test.mjs")
  set_tests_properties(web_study PROPERTIES
    LABELS web
    TIMEOUT 300
    ENVIRONMENT "SPRAY_WEB_PAGE=${SPRAY_WEB_PAGE};SPRAY_EVAL=$<TARGET_FILE:spray-eval>;SPRAY_WINDOW_STUDY=$<TARGET_FILE:window_study_dump>;SPRAY_OFFSCREEN=${CMAKE_SOURCE_DIR}/ui/tests/run_offscreen.sh;SPRAY_PYTHON=${Python3_EXECUTABLE};SPRAY_PYTHONPATH=${PROJECT_BINARY_DIR}/python;SPRAY_FIXTURES=${CMAKE_SOURCE_DIR}/data/tests/fixtures")
endif()
