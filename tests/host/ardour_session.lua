-- Plays TORVIN inside Ardour's Lua session tool (ardour7-lua) on the Dummy
-- audio backend. Two steps, each in its own process:
--
--   create SESSION_DIR NAME TYPE PLUGIN_DIR
--       New session with one MIDI track holding the plug-in of TYPE (VST3 or
--       LXVST) found under PLUGIN_DIR. Checks that a chord sounds on both audio
--       outputs and that the outputs are silent while the plug-in is
--       deactivated, lowers "Synth Master Vol", checks that the chord got
--       quieter, and saves.
--   reopen SESSION_DIR NAME
--       Loads that session, checks that "Synth Master Vol" came back and that
--       the plug-in plays at the restored level.
--
-- Any failed check raises an error, which ends the tool with exit status 1.

local mode, session_dir, session_name = arg[1], arg[2], arg[3]

local TRACK = "TORVIN track"
local PARAM = "Synth Master Vol"
local SAVED_VALUE = 0.2 -- the default is 0.5
local CHORD = { 60, 64, 67 }
local HOLD_US = 1000000    -- a chord is metered over one second...
local RELEASE_US = 1000000 -- ...and its release tail given one more
local SOUND_DB = -40       -- a chord at the default volume peaks near -4 dBFS
local SILENCE_DB = -90
local QUIETER_DB = 5       -- 0.5 -> 0.2 on the master volume is about 10 dB
local READY_TRIES = 10     -- the plug-in stays silent ~2 s after it is created

local function check(ok, message)
    if not ok then error("FAILED: " .. message, 0) end
end

local function send(track, status, note, velocity)
    local parser = ARDOUR.RawMidiParser()
    for _, byte in ipairs({ status, note, velocity }) do
        if parser:process_byte(byte) then
            track:write_immediate_event(Evoral.EventType.MIDI_EVENT,
                                        parser:buffer_size(), parser:midi_buffer())
        end
    end
end

-- Plays the chord and returns the highest peak (dBFS) of each audio output.
-- The meter of a MIDI track lists its MIDI stream first: audio is 1 and 2.
local function play_chord(track)
    local meter = track:peak_meter()
    check(meter:input_streams():n_midi() == 1 and meter:input_streams():n_audio() == 2,
          "the track meters one MIDI and two audio streams")
    meter:reset_max()
    ARDOUR.LuaAPI.usleep(50000)
    for _, note in ipairs(CHORD) do send(track, 0x90, note, 100) end
    ARDOUR.LuaAPI.usleep(HOLD_US)
    local left = meter:meter_level(1, ARDOUR.MeterType.MeterMaxPeak)
    local right = meter:meter_level(2, ARDOUR.MeterType.MeterMaxPeak)
    for _, note in ipairs(CHORD) do send(track, 0x80, note, 0) end
    ARDOUR.LuaAPI.usleep(RELEASE_US)
    check(left == left and right == right, "the meter reads a number")
    print(string.format("chord peaks: %.2f / %.2f dBFS", left, right))
    return left, right
end

local function sounds(left, right)
    return left > SOUND_DB and right > SOUND_DB
end

-- Notes sent before the plug-in is ready are dropped: play until it answers.
local function wait_until_ready(track)
    ARDOUR.LuaAPI.usleep(2000000)
    for _ = 1, READY_TRIES do
        local left, right = play_chord(track)
        if sounds(left, right) then return end
    end
    check(false, "the chord sounds on both outputs")
end

local function loudness(track)
    local left, right = play_chord(track)
    check(sounds(left, right), "the chord sounds on both outputs")
    check(left < 12 and right < 12, "the chord peaks below +12 dBFS")
    return math.max(left, right)
end

local function find_parameter(processor)
    local plugin = processor:to_insert():plugin(0)
    for i = 0, plugin:parameter_count() - 1 do
        if plugin:parameter_label(i) == PARAM then return i end
    end
    check(false, "the plug-in has a parameter \"" .. PARAM .. "\"")
end

local function parameter(processor, index)
    return (ARDOUR.LuaAPI.get_processor_param(processor, index))
end

local function set_parameter(processor, index, value)
    check(ARDOUR.LuaAPI.set_processor_param(processor, index, value),
          "the host sets \"" .. PARAM .. "\"")
    check(math.abs(parameter(processor, index) - value) < 1e-3,
          "\"" .. PARAM .. "\" reads back what was set")
    ARDOUR.LuaAPI.usleep(100000)
end

local function starts_with(text, prefix)
    return text:sub(1, #prefix) == prefix
end

local function create(plugin_type, plugin_dir)
    check(create_session(session_dir, session_name, 48000) ~= nil, "the session is created")

    local info = nil
    for p in ARDOUR.LuaAPI.list_plugins():iter() do
        if p.name == "TORVIN" and p.type == ARDOUR.PluginType[plugin_type]
           and starts_with(p.path, plugin_dir .. "/") then
            info = p
        end
    end
    check(info ~= nil, "Ardour lists the built " .. plugin_type .. " plug-in")

    local tracks = Session:new_midi_track(
        ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
        ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2),
        true, info, nil, nil, 1, TRACK,
        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
    check(tracks:size() == 1, "a MIDI track is added")
    local track = tracks:front()
    local processor = track:nth_plugin(0)
    check(not processor:isnil() and processor:display_name() == "TORVIN",
          "the track holds the plug-in")
    local index = find_parameter(processor)
    check(math.abs(parameter(processor, index) - 0.5) < 1e-3,
          "\"" .. PARAM .. "\" starts at its default")

    wait_until_ready(track)
    local default_db = loudness(track)

    processor:deactivate()
    ARDOUR.LuaAPI.usleep(100000)
    local left, right = play_chord(track)
    check(left < SILENCE_DB and right < SILENCE_DB, "the outputs are silent while deactivated")
    processor:activate()
    wait_until_ready(track)

    set_parameter(processor, index, SAVED_VALUE)
    local lowered_db = loudness(track)
    check(default_db - lowered_db > QUIETER_DB, "a lower master volume plays quieter")

    check(Session:save_state("", false, false, false) == 0, "the session is saved")
    close_session()
end

local function reopen()
    check(load_session(session_dir, session_name) ~= nil, "the session loads")
    local route = Session:route_by_name(TRACK)
    check(not route:isnil(), "the session has the track")
    local track = route:to_track():to_midi_track()
    local processor = track:nth_plugin(0)
    check(not processor:isnil() and processor:display_name() == "TORVIN",
          "the track holds the plug-in")
    local index = find_parameter(processor)
    local restored = parameter(processor, index)
    print(string.format("%s after reopening: %.4f", PARAM, restored))
    check(math.abs(restored - SAVED_VALUE) < 1e-3, "\"" .. PARAM .. "\" is restored")

    wait_until_ready(track)
    local restored_db = loudness(track)
    set_parameter(processor, index, 0.5)
    local default_db = loudness(track)
    check(default_db - restored_db > QUIETER_DB, "the plug-in plays at the restored volume")
    close_session()
end

check(AudioEngine:set_backend("None (Dummy)", "", "") ~= nil, "the Dummy backend is available")
if mode == "create" then
    create(arg[4], arg[5])
elseif mode == "reopen" then
    reopen()
else
    check(false, "mode is create or reopen, not " .. tostring(mode))
end
print("PASS " .. mode)
