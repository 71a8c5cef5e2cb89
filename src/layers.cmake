# The layers of the sources, bottom up: the one table that both the build (src/CMakeLists.txt) and
# the include check (checklayers.cmake) read.
#
# A part is a folder of src/, or the files of a folder listed as its model (the stores and models of
# a subsystem: the rest of the folder is its screens). A file includes only files of its own part and
# of the parts that part uses, and of what they use in turn. A model part builds without Qt Widgets
# and includes no widget header (nor a Qt Print Support one, which brings the widgets with it).
#
#   kelvora_part(<part> MODEL|SCREENS DIR <folder> [FILES <file>...] [USES <part>...])
#       FILES, relative to the folder: the part's files; without it, every .cpp and .h of the folder
#       that no other part lists.
#   kelvora_subsystem(<folder> MODEL <file>... [USES <subsystem>...])
#       a subsystem's model part <folder>_model (the files listed) over the model parts below, and
#       its screens part <folder> (the other files) over its model, the screens' layers and the
#       subsystems it uses; the model part uses the model parts of those subsystems.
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
  cmake_parse_arguments(_ks "" "" "MODEL;USES" ${ARGN})
  set(_ks_model_uses ${KELVORA_MODEL_BASE})
  foreach(_ks_used IN ITEMS ${_ks_USES})
    list(APPEND _ks_model_uses ${_ks_used}_model)
  endforeach()
  kelvora_part(${folder}_model MODEL DIR ${folder} FILES ${_ks_MODEL} USES ${_ks_model_uses})
  kelvora_part(${folder} SCREENS DIR ${folder} USES ${folder}_model ${KELVORA_SCREEN_BASE} ${_ks_USES})
endmacro()

# The services of the machine and the engine: database, settings, clock, money, prompts, printers.
kelvora_part(platform MODEL DIR platform)
kelvora_part(schema MODEL DIR schema USES platform)
kelvora_part(names MODEL DIR names USES platform)
kelvora_part(tasks MODEL DIR tasks USES platform)
kelvora_part(reportdoc MODEL DIR reportdoc USES platform)

# What the main window keeps that is no screen: settings, the current event, backup, start and end.
kelvora_part(app_model MODEL DIR app USES platform schema names
  FILES appsettings.cpp appsettings.h backuprestore.cpp backuprestore.h compaction.cpp compaction.h
        currentcontext.cpp currentcontext.h dataversion.cpp dataversion.h gridrows.cpp gridrows.h
        module1_shell.cpp module1_shell.h
        programend.cpp programend.h singleinstance.cpp singleinstance.h windowplacement.cpp
        windowplacement.h)
kelvora_part(page_setup_model MODEL DIR page_setup USES platform
  FILES cdocument.h pagesetupstore.cpp pagesetupstore.h)

# Screen pieces several subsystems share, and the widget side of the platform's prompts, printers
# and text box limits.
kelvora_part(widgets SCREENS DIR widgets USES platform schema names tasks reportdoc)
kelvora_part(app SCREENS DIR app USES app_model widgets)
kelvora_part(page_setup SCREENS DIR page_setup USES page_setup_model widgets)

kelvora_subsystem(contacts
  MODEL childrenmodel.cpp childrenmodel.h delimitedtext.cpp delimitedtext.h emailgridmodel.cpp emailgridmodel.h
        emailstore.cpp emailstore.h guestsstore.cpp guestsstore.h householdlistmodel.cpp householdlistmodel.h
        importgridmodel.cpp importgridmodel.h
        mailtolink.cpp mailtolink.h nameimport.cpp nameimport.h nameimportgrid.cpp nameimportgrid.h
        nextoccurrence.cpp nextoccurrence.h)
kelvora_subsystem(report_ui
  MODEL exporthtml.cpp exportlayout.cpp exportlayout.h exportrtf.cpp exporttext.cpp exportxlsx.cpp
        reportexport.h reportmaker.cpp reportmaker.h reportsstore.cpp reportsstore.h)
kelvora_subsystem(events USES report_ui
  MODEL assignments.cpp assignments.h attendancechanges.cpp attendancechanges.h attendancesummary.cpp eventediting.cpp eventediting.h
        eventerrors.cpp eventerrors.h eventlists.cpp eventlists.h eventmodel.cpp eventmodel.h
        eventprinting.cpp eventprinting.h eventseeding.cpp eventseeding.h eventsgridmodel.cpp eventsgridmodel.h
        eventslist.cpp eventslist.h
        guestpicker.cpp guestpicker.h honoureeheading.cpp honoureeheading.h menuediting.cpp
        menuediting.h timeline.cpp timeline.h)
kelvora_subsystem(budget USES contacts
  MODEL budgetmodel.cpp budgetmodel.h businessesstore.cpp businessesstore.h comparevendors.cpp
        comparevendors.h quoteitemsmodel.cpp quoteitemsmodel.h rowstablemodel.h updatemasterbudget.cpp
        vendorsstore.cpp vendorsstore.h)
kelvora_subsystem(gifts_cards USES report_ui
  MODEL cardmanager.cpp cardmanager.h cardsstore.cpp cardsstore.h cardtrackermodel.cpp cardtrackermodel.h
        giftsgridmodels.cpp giftsgridmodels.h giftsstore.cpp giftsstore.h)
kelvora_subsystem(mailing USES report_ui
  MODEL mailingstore.cpp mailingstore.h mailingtext.cpp mailingtext.h mergetextmodel.cpp mergetextmodel.h)
kelvora_subsystem(invitations USES events
  MODEL invitegridmodel.cpp invitegridmodel.h invitationstore.cpp invitationstore.h rsvpgridmodels.cpp
        rsvpgridmodels.h rsvpstore.cpp rsvpstore.h seatingcontroller.cpp seatingcontroller.h seatingmodel.cpp seatingmodel.h
        tablesgridmodel.cpp tablesgridmodel.h)
kelvora_subsystem(home USES events report_ui
  MODEL calendarmonth.cpp calendarmonth.h homegridmodel.cpp homegridmodel.h includeoptionsmodel.cpp
        includeoptionsmodel.h reminders.cpp reminders.h tasklistquery.cpp tasklistquery.h taskstore.cpp taskstore.h)
kelvora_subsystem(stationery USES mailing report_ui
  MODEL richtextdocument.cpp richtextdocument.h stationerydesignstore.cpp stationerydesignstore.h
        stationeryscreenstore.cpp stationeryscreenstore.h)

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
