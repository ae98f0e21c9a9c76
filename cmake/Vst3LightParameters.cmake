# The VST3 wrapper's edit controller holds a parameter object for each of the
# processor's parameters and for each of its 2080 MIDI-controller parameters,
# each with its own copy of titles and units (about 0.9 kB apiece, 3.8 MB an
# instance). The copy built here answers the host from flat tables instead
# (Vst3LightParameters.inc): the same list, ids, titles, flags, values and
# conversions, the titles read from the processor's parameters when asked for.
# Needs the VST3 wrapper copy of Vst3Wrapper.cmake.

set(_light_params "${CMAKE_CURRENT_LIST_DIR}/Vst3LightParameters.inc")
file(READ "${_light_params}" _light_params_text)

torvin_patch(_vst3_copy
    "    //==============================================================================\n    struct ProgramChangeParameter  : public Vst::Parameter"
    "${_light_params_text}\n    //==============================================================================\n    struct ProgramChangeParameter  : public Vst::Parameter"
    "add the flat parameter tables" "${_vst3_wrapper}")

torvin_patch(_vst3_copy
    "            if (parameters.getParameterCount() <= 0)\n            {\n                auto n = audioProcessor->getParamIDs().size();"
    "            if (lightParams.empty() && parameters.getParameterCount() <= 0)\n            {\n                auto n = audioProcessor->getParamIDs().size();\n                lightParams.reserve ((size_t) n);"
    "size the parameter table" "${_vst3_wrapper}")

torvin_patch(_vst3_copy
    "                    parameters.addParameter (new Param (*this, *juceParam, vstParamID, unitID,\n                                                        (vstParamID == audioProcessor->getBypassParamID())));\n                }\n"
    "                    addLightParam (*juceParam, vstParamID, unitID, (vstParamID == audioProcessor->getBypassParamID()));\n                }\n\n                indexLightParams();\n"
    "put the processor's parameters in the table" "${_vst3_wrapper}")

torvin_patch(_vst3_copy
    "                                                                                                                    : parameters.getParameterCount());"
    "                                                                                                                    : numLightParams() + parameters.getParameterCount());"
    "count the table's parameters before the MIDI controllers" "${_vst3_wrapper}")

torvin_patch(_vst3_copy
    "                parameterToMidiController[p].ctrlNumber = i;\n\n                parameters.addParameter (new Vst::Parameter (toString (\"MIDI CC \" + String (c) + \"|\" + String (i)),\n                                         static_cast<Vst::ParamID> (p) + parameterToMidiControllerOffset, nullptr, 0, 0,\n                                         0, Vst::kRootUnitId));\n            }\n        }\n"
    "                parameterToMidiController[p].ctrlNumber = i;\n            }\n        }\n\n        midiControllerValues.assign ((size_t) numMIDIChannels * (size_t) Vst::kCountCtrlNumber, 0.0);\n"
    "keep the MIDI-controller parameters as values" "${_vst3_wrapper}")

torvin_patch(_vst3_copy
    "            for (int32 i = 0; i < parameters.getParameterCount(); ++i)\n                if (auto* param = dynamic_cast<Param*> (parameters.getParameterByIndex (i)))\n                    if (param->updateParameterInfo() && (flags & Vst::kParamTitlesChanged) == 0)\n                        flags |= Vst::kParamTitlesChanged;"
    "            for (auto& lp : lightParams)\n                if (refreshTitles (lp) && (flags & Vst::kParamTitlesChanged) == 0)\n                    flags |= Vst::kParamTitlesChanged;"
    "look for changed titles in the table" "${_vst3_wrapper}")

# The controller's own changes go through its overrides, which know the table.
torvin_patch(_vst3_copy
    "            EditController::setParamNormalized (vstParamId, newValue);\n            performEdit (vstParamId, newValue);"
    "            setParamNormalized (vstParamId, newValue);\n            performEdit (vstParamId, newValue);"
    "route the controller's own changes through the table" "${_vst3_wrapper}")

# setComponentState copies every processor parameter's value into the table:
# it walks the table, which holds them in the same order with their objects,
# instead of looking each one up by id twice.
torvin_patch(_vst3_copy
    "            for (auto vstParamId : audioProcessor->getParamIDs())\n            {\n                auto paramValue = [&]\n                {\n                    if (vstParamId == audioProcessor->getProgramParamID())\n                        return EditController::plainParamToNormalized (audioProcessor->getProgramParamID(),\n                                                                       pluginInstance->getCurrentProgram());\n\n                    return (double) audioProcessor->getParamForVSTParamID (vstParamId)->getValue();\n                }();\n\n                setParamNormalized (vstParamId, paramValue);\n            }"
    "            for (auto& lp : lightParams)\n                setLightParamNormalized (lp, (double) lp.param->getValue());\n\n            const auto programParamId = audioProcessor->getProgramParamID();\n\n            if (audioProcessor->getParamForVSTParamID (programParamId) != nullptr)\n                setParamNormalized (programParamId, EditController::plainParamToNormalized (programParamId, pluginInstance->getCurrentProgram()));"
    "copy the processor's values into the table in its order" "${_vst3_wrapper}")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_light_params}")
