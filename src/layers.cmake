# The layers of the sources, bottom up: the one table that both the build (src/CMakeLists.txt) and
# the include check (checklayers.cmake) read.
#
# A part is a folder of src/: a subsystem's stores and models live in its folder model/, its screens
# in the folder itself, so where a file lies says which it is. A file includes only files of its own
# part and of the parts that part uses, and of what they use in turn. A model part builds without Qt
# Widgets and includes no widget header (nor a Qt Print Support one, which brings the widgets with
# it); a model file put among the screens is a screen to the check, so a model that includes it is
# refused.
#
#   kelvora_part(<part> MODEL|SCREENS DIR <folder> [FILES <file>...] [USES <part>...])
#       the .cpp and .h files of the folder (not of its subfolders); FILES, relative to the folder,
#       names them instead where a folder holds more than the part (src/ itself).
#   kelvora_subsystem(<folder> [USES <subsystem>...])
#       a subsystem's model part <folder>_model (the folder <folder>/model) over the model parts
#       below, and its screens part <folder> (the folder itself) over its model, the screens'
#       layers and the subsystems it uses; the model part uses the model parts of those subsystems.
#
# The order is bottom up: a part uses only parts listed before it, so no two parts include each
# other, directly or round a circle.

set(KELVORA_PARTS)

macro(kelvora_part part kind)
  cmake_parse_arguments(_kp "" "DIR" "FILES;USES" ${ARGN})
  list(APPEND KELVORA_PARTS ${part})
  set(KELVORA_PART_${part}_KIND ${kind})
  set(KELVORA_PART_${part}_DIR ${_kp_DIR})
  set(KELVORA_PART_${part}_FILES ${_kp_FILES})
  set(KELVORA_PART_${part}_USES ${_kp_USES})
endmacro()

# The model parts of the program's lowest layers, which every store may use.
set(KELVORA_MODEL_BASE platform schema names tasks reportdoc app_model page_setup_model)
# The layers every screen may use.
set(KELVORA_SCREEN_BASE widgets app page_setup)

macro(kelvora_subsystem folder)
  cmake_parse_arguments(_ks "" "" "USES" ${ARGN})
  set(_ks_model_uses ${KELVORA_MODEL_BASE})
  foreach(_ks_used IN ITEMS ${_ks_USES})
    list(APPEND _ks_model_uses ${_ks_used}_model)
  endforeach()
  kelvora_part(${folder}_model MODEL DIR ${folder}/model USES ${_ks_model_uses})
  kelvora_part(${folder} SCREENS DIR ${folder} USES ${folder}_model ${KELVORA_SCREEN_BASE} ${_ks_USES})
endmacro()

# The services of the machine and the engine: database, settings, clock, money, prompts, printers.
kelvora_part(platform MODEL DIR platform)
kelvora_part(schema MODEL DIR schema USES platform)
kelvora_part(names MODEL DIR names USES platform schema)
kelvora_part(tasks MODEL DIR tasks USES platform)
kelvora_part(reportdoc MODEL DIR reportdoc USES platform)

# What the main window keeps that is no screen: settings, the current event, backup, start and end.
kelvora_part(app_model MODEL DIR app/model USES platform schema names)
kelvora_part(page_setup_model MODEL DIR page_setup/model USES platform)

# Screen pieces several subsystems share, and the widget side of the platform's prompts, printers
# and text box limits.
kelvora_part(widgets SCREENS DIR widgets USES platform schema names tasks reportdoc)
kelvora_part(app SCREENS DIR app USES app_model widgets)
kelvora_part(page_setup SCREENS DIR page_setup USES page_setup_model widgets)

kelvora_subsystem(contacts)
kelvora_subsystem(report_ui)
kelvora_subsystem(events USES report_ui)
kelvora_subsystem(budget USES contacts)
kelvora_subsystem(gifts_cards USES report_ui)
kelvora_subsystem(mailing USES report_ui)
kelvora_subsystem(invitations USES events)
kelvora_subsystem(home USES events report_ui)
kelvora_subsystem(stationery USES mailing report_ui)

# The reports library (a plugin, built by reports_lib/CMakeLists.txt): report definitions over the
# stores, never a screen.
kelvora_part(reports_lib MODEL DIR reports_lib USES ${KELVORA_MODEL_BASE} contacts_model report_ui_model
  events_model budget_model gifts_cards_model mailing_model invitations_model home_model
  stationery_model)

# The program level: which screen the main window opens for each name.
kelvora_part(programscreens SCREENS DIR . FILES programscreens.cpp programscreens.h
  USES contacts report_ui events budget gifts_cards mailing invitations home stationery)

# Every file of a part, relative to src/ (the part's own FILES, or its folder's files that no other
# part lists). Reads the sources in source_dir.
function(kelvora_part_files part source_dir out)
  set(_dir ${KELVORA_PART_${part}_DIR})
  set(_prefix "${_dir}/")
  if(_dir STREQUAL ".")
    set(_prefix "")
  endif()
  set(_files)
  if(KELVORA_PART_${part}_FILES)
    foreach(_file IN LISTS KELVORA_PART_${part}_FILES)
      list(APPEND _files "${_prefix}${_file}")
    endforeach()
  else()
    if(CMAKE_SCRIPT_MODE_FILE)
      file(GLOB _files RELATIVE ${source_dir} ${source_dir}/${_prefix}*.cpp ${source_dir}/${_prefix}*.h)
    else()
      file(GLOB _files CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/${_prefix}*.cpp ${source_dir}/${_prefix}*.h)
    endif()
    foreach(_other IN LISTS KELVORA_PARTS)
      if(NOT _other STREQUAL part AND KELVORA_PART_${_other}_DIR STREQUAL _dir)
        foreach(_file IN LISTS KELVORA_PART_${_other}_FILES)
          list(REMOVE_ITEM _files "${_prefix}${_file}")
        endforeach()
      endif()
    endforeach()
  endif()
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# The parts a part may include: itself, the parts it uses and theirs, on down.
function(kelvora_part_reach part out)
  set(_reach ${part})
  set(_todo ${KELVORA_PART_${part}_USES})
  while(_todo)
    list(POP_FRONT _todo _next)
    if(NOT _next IN_LIST _reach)
      list(APPEND _reach ${_next})
      list(APPEND _todo ${KELVORA_PART_${_next}_USES})
    endif()
  endwhile()
  set(${out} ${_reach} PARENT_SCOPE)
endfunction()
