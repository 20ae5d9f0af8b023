# The layers of the code, each its own target with its own include root, so that the compiler refuses an
# include that a layer has not declared (docs/architecture.md explains the rules).
#
# A layer's headers are spelled from the repository root ("game/arena/X.h", "packages/shooter/X.h"), but
# no target gets the repository root as an include directory. Each layer instead gets a staged root in the
# build tree, holding one symbolic link to its own folder:
#
#   build/<preset>/layers/game_arena/game/arena -> <source>/game/arena
#
# A layer's sources see its own staged root and those of the layers it declares; nothing else resolves.
# The host is the exception: host/include/ is already a root that holds nothing but host/.
#
# Every layer is an object library, so that each program linking it gets every class registrar in it;
# programs link the layers they use through moxie_link_layers(), which adds the whole closure of their
# declarations directly (objects of an object library reach only the targets that link it directly).

set(MOXIE_LAYER_ROOT ${PROJECT_BINARY_DIR}/layers)

# moxie_declare_layer(NAME [USES layer...]): records an existing target as a layer, for the closure.
function(moxie_declare_layer name)
  cmake_parse_arguments(L "" "" "USES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY MOXIE_LAYERS ${name})
  set_property(GLOBAL PROPERTY MOXIE_LAYER_USES_${name} ${L_USES})
endfunction()

# moxie_layer(NAME DIR folder [USES layer...] [PUBLIC_USES layer...] [EXCLUDE file...])
#   One layer from the .cpp files of `folder` (relative to the project root, also its include spelling).
#   USES: layers its sources include. PUBLIC_USES: layers its headers include (its users see them too).
function(moxie_layer name)
  cmake_parse_arguments(L "" "DIR" "USES;PUBLIC_USES;EXCLUDE" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/${L_DIR})
  if(NOT IS_DIRECTORY ${dir})
    message(FATAL_ERROR "moxie_layer(${name}): no folder ${L_DIR}")
  endif()

  # The staged include root: <root>/<name>/<DIR> links to the source folder.
  get_filename_component(parent ${MOXIE_LAYER_ROOT}/${name}/${L_DIR} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${dir} ${MOXIE_LAYER_ROOT}/${name}/${L_DIR} RESULT linked SYMBOLIC)
  if(NOT linked EQUAL 0)
    message(FATAL_ERROR "moxie_layer(${name}): cannot link ${MOXIE_LAYER_ROOT}/${name}/${L_DIR}: ${linked}")
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(x ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${dir}/${x})
  endforeach()
  # Every layer sits on the host.
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${MOXIE_LAYER_ROOT}/${name})
    target_link_libraries(${name} PUBLIC host ${L_PUBLIC_USES} PRIVATE ${L_USES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${MOXIE_LAYER_ROOT}/${name})
    target_link_libraries(${name} INTERFACE host ${L_PUBLIC_USES} ${L_USES})
  endif()
  moxie_declare_layer(${name} USES host ${L_PUBLIC_USES} ${L_USES})
  set_property(GLOBAL PROPERTY MOXIE_LAYER_DIR_${name} ${L_DIR})
endfunction()

# The layer and every layer it declares, directly or through others.
function(moxie_layer_closure out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo next)
    if(next IN_LIST seen)
      continue()
    endif()
    get_property(known GLOBAL PROPERTY MOXIE_LAYERS)
    if(NOT next IN_LIST known)
      message(FATAL_ERROR "${next} is not a layer (moxie_layer or moxie_declare_layer)")
    endif()
    list(APPEND seen ${next})
    get_property(uses GLOBAL PROPERTY MOXIE_LAYER_USES_${next})
    list(APPEND todo ${uses})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# moxie_link_layers(program layer...): links the layers and everything they declare into a program.
function(moxie_link_layers program)
  moxie_layer_closure(all ${ARGN})
  target_link_libraries(${program} PRIVATE ${all})
endfunction()

# Every folder under `parent` must be a layer, so that a new subsystem cannot be left out of the build.
function(moxie_check_layer_folders parent)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${parent}/*)
  get_property(layers GLOBAL PROPERTY MOXIE_LAYERS)
  set(dirs "")
  foreach(l ${layers})
    get_property(d GLOBAL PROPERTY MOXIE_LAYER_DIR_${l})
    list(APPEND dirs ${d})
  endforeach()
  foreach(c ${children})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${c} AND NOT c IN_LIST dirs)
      message(FATAL_ERROR "${c} is not a layer: declare it with moxie_layer() in ${parent}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# moxie_layer_probe(NAME LAYER layer SOURCE file): a target, built only on request, that compiles `file`
# exactly as a source of `layer` is compiled (same include roots, same options). The layering test builds
# each probe and checks the outcome.
function(moxie_layer_probe name)
  cmake_parse_arguments(P "" "LAYER;SOURCE" "" ${ARGN})
  get_property(uses GLOBAL PROPERTY MOXIE_LAYER_USES_${P_LAYER})
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${P_SOURCE})
  target_include_directories(${name} PRIVATE ${MOXIE_LAYER_ROOT}/${P_LAYER})
  target_link_libraries(${name} PRIVATE ${uses})
endfunction()

# moxie_layer_group(NAME layer...): a name for several layers, for programs to link (never for a layer
# to use: that would hide what it really uses).
function(moxie_layer_group name)
  add_library(${name} INTERFACE)
  moxie_declare_layer(${name} USES ${ARGN})
endfunction()
