/*
 * Checks how a processor's state is written as XML inside a binary chunk and how it is read back.
 * The tests on the PluginState fixture start with a new processor and go either through
 * getStateInformation() and setStateInformation(), which handle the chunk, or through
 * createStateXml() and restoreState(), which work on the element directly. The order of restores
 * matters: the first one closes the initial window, and from then on the lock settings decide
 * which rows survive a load. The last tests need no fixture and hold the readers in
 * PluginStateFormat against JUCE's own parser and number reader.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/PluginStateFormat.h"
#include "core/TorvinAudioProcessor.h"

#include <cmath>
#include <cstring>

namespace
{
// Seven attributes about the preset come first, at 0 to 6, so parameter row r is attribute 7 + r.
constexpr int firstParameterAttribute = 7;
constexpr int numParameterRows = 2239;

juce::MemoryBlock chunkOf (TorvinAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Skips the 8 header bytes, four of magic and four of length, and leaves out the closing zero
// byte, which makes 9 bytes that are not text. The chunk must be at least that long.
juce::String textOf (const juce::MemoryBlock& chunk)
{
    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
}

// Builds the chunk by hand in the layout of JUCE's copyXmlToBinary(). It takes raw bytes so that a
// test can also wrap text that is not valid UTF-8.
juce::MemoryBlock wrapBytes (const char* bytes, size_t numBytes)
{
    juce::MemoryBlock block;
    // Stored low byte first whatever the machine, so the chunk begins with 56 43 32 21 in hex.
    const juce::uint32 magic = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356);
    // Counts the text alone. The zero byte appended at the end is not included, so a chunk is 9
    // bytes longer than this number.
    const juce::uint32 length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) numBytes);
    block.append (&magic, 4);
    block.append (&length, 4);
    block.append (bytes, numBytes);
    block.append ("", 1);
    return block;
}

// The length is in bytes, not characters: a name with accents has more bytes than characters.
juce::MemoryBlock wrap (const juce::String& text)
{
    return wrapBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// The neighbourhood of the first character at which two texts differ.
juce::String firstDifference (const juce::String& first, const juce::String& second)
{
    const auto a = first.toStdString(), b = second.toStdString();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // Equal up to the shorter text is not enough; both must end here. If one text is the beginning
    // of the other, the excerpt shows where the longer one goes on.
    if (i == a.size() && i == b.size())
        return {};
    // Starts 60 bytes before the difference, or at the beginning: a difference at 100 shows bytes
    // 40 to 139. The start cannot lie past the end of either text, which substr() would answer
    // with an exception.
    const size_t from = i > 60 ? i - 60 : 0;
    return juce::String (a.substr (from, 100)) + " | " + juce::String (b.substr (from, 100));
}

struct PluginState : public ::testing::Test
{
    void SetUp() override { processor = std::make_unique<TorvinAudioProcessor>(); }

    // Calls the timer's callback directly, so a test need not wait for the window to run out.
    void closeInitialWindow() { processor->timerCallback (TorvinAudioProcessor::timerInitialWindow); }

    int row (const char* id) const { return processor->parameterTable.indexOf (id); }
    float value (const char* id) const { return processor->getParameterValue (row (id)); }
    // What a row gets when a state lacks its attribute, or when the attribute's text is no usable
    // number.
    float defaultOf (const char* id) const { return processor->parameterTable.defaultValues[row (id)]; }

    // A full state written by another instance, so it carries every attribute.
    static juce::XmlElement freshState()
    {
        // The instance ends with this function; the element is returned by value and can be
        // changed freely by the caller.
        TorvinAudioProcessor other;
        return other.createStateXml();
    }

    std::unique_ptr<TorvinAudioProcessor> processor;
};
} // namespace

//==============================================================================
TEST_F (PluginState, FreshChunkIsTheWrappedGoldenState)
{
    const auto chunk = chunkOf (*processor);
    const auto* bytes = static_cast<const juce::uint8*> (chunk.getData());

    // Has to hold before the bytes below are read, since the header and the closing zero alone
    // take 9.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length field covers the text without the 8 header bytes before it and the zero byte
    // after it.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    const auto text = textOf (chunk);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TORVIN pluginVersion=\"1.46\" "
                                  "presetName=\"Init\" preset_author=\"\" preset_cate=\"100000\" "
                                  "preset_rating=\"400003\" midifx_lock=\"0\" audiofx_lock=\"0\" "
                                  "oscmode=\"0.0\" pbrange_lo=\"2.0\" pbrange_hi=\"2.0\" synth_port=\"0.0\" "))
        << text.substring (0, 400);
    // The chunk holds the document on a single line; a line break would mean that another text
    // format was used for writing.
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.endsWith ("</TORVIN>"));
}

TEST_F (PluginState, FreshStateAttributesInWriterOrder)
{
    const auto state = processor->createStateXml();
    EXPECT_EQ (state.getTagName(), juce::String ("TORVIN"));
    // 7 leading attributes, 2239 parameters, 3 step tables, 4 wavetables and 10 path coordinates
    // make 2263. A parameter added or removed changes this number and the positions below.
    ASSERT_EQ (state.getNumAttributes(), 2263);

    const char* leading[] = { "pluginVersion", "presetName", "preset_author", "preset_cate",
                              "preset_rating", "midifx_lock", "audiofx_lock" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (state.getAttributeName (i), juce::String (leading[i]));

    EXPECT_EQ (state.getAttributeName (firstParameterAttribute), juce::String ("oscmode"));
    EXPECT_EQ (state.getAttributeName (firstParameterAttribute + 568), juce::String ("bottomwndw_sel"));
    // Row 2238 is the last of the 2239, at attribute 2245.
    EXPECT_EQ (state.getAttributeName (firstParameterAttribute + 2238), juce::String ("plk_osc2_dec_moddep2"));
    EXPECT_EQ (state.getAttributeValue (firstParameterAttribute + 2238), juce::String ("0.0"));

    struct Expected { const char* name; const char* text; };
    const Expected values[] = {
        { "synth_modosc_ctrl", "0.5" },   // default 0.5
        { "synth_transp", "0.0" },
        { "fx_oct_onoff", "1.0" },
        { "settings_modsrcmpstate1", "1.0" },
        { "byp_audiofx", "0.0" },
    };
    // Compares text rather than numbers, so that "1" in place of "1.0" is noticed as a change of
    // the written form.
    for (const auto& v : values)
        EXPECT_EQ (state.getStringAttribute (v.name), juce::String (v.text)) << v.name;

    // Continues right behind the parameters, at attribute 2246, and is moved on by each check
    // below.
    int index = firstParameterAttribute + numParameterRows;
    for (auto name : { "mpetblstr1", "mpetblstr2", "mpetblstr3" })
    {
        // Leaves the index where it is; the value check on the next line reads the same attribute
        // and then steps on.
        EXPECT_EQ (state.getAttributeName (index), juce::String (name));
        // JUCE puts the byte count in front of its base64 text: 1024 floats of 4 bytes give 4096.
        EXPECT_TRUE (state.getAttributeValue (index++).startsWith ("4096.")) << name;
    }
    for (auto name : { "wtable1", "wtable2", "wtable3", "wtable4" })
    {
        EXPECT_EQ (state.getAttributeName (index), juce::String (name));
        // 2048 doubles of 8 bytes give 16384.
        EXPECT_TRUE (state.getAttributeValue (index++).startsWith ("16384.")) << name;
    }
    for (int k = 1; k <= 5; ++k)
    {
        EXPECT_EQ (state.getAttributeName (index++), "rm_p" + juce::String (k) + "x");
        EXPECT_EQ (state.getAttributeName (index++), "rm_p" + juce::String (k) + "y");
    }
    // The bottom panel's lock is written in the uistate child, not beside the parameters.
    EXPECT_FALSE (state.hasAttribute ("bottompanel_lock"));
}

TEST_F (PluginState, FreshStateChildrenAndTheirDefaults)
{
    const auto state = processor->createStateXml();
    const char* tags[] = { "mpenv_master", "midifx", "velocurve", "scale", "arp_master", "fxrack_master", "uistate" };
    // Must hold before the loop, which uses each child without testing for null.
    ASSERT_EQ (state.getNumChildElements(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (state.getChildElement (i)->getTagName(), juce::String (tags[i]));

    const auto* midifx = state.getChildByName ("midifx");
    EXPECT_EQ (midifx->getStringAttribute ("midifx_order"), juce::String ("MIDIFX:"));
    EXPECT_EQ (midifx->getStringAttribute ("viewposfactorx"), juce::String ("0.0"));
    EXPECT_EQ (midifx->getStringAttribute ("midifx_lock"), juce::String ("0"));
    EXPECT_EQ (midifx->getStringAttribute ("midifx_scalelabel"), juce::String ("Scale"));

    const auto* fxrack = state.getChildByName ("fxrack_master");
    // Checked apart from its text, because getStringAttribute() answers with an empty string for a
    // missing attribute as well.
    EXPECT_TRUE (fxrack->hasAttribute ("fx_order"));
    EXPECT_TRUE (fxrack->getStringAttribute ("fx_order").isEmpty());

    const auto* velo = state.getChildByName ("velocurve");
    ASSERT_EQ (velo->getNumChildElements(), 2);
    // Both points carry the same tag, so a lookup by name would find the first one twice; the
    // check goes by position.
    EXPECT_EQ (velo->getChildElement (0)->getTagName(), juce::String ("point1"));
    EXPECT_EQ (velo->getChildElement (1)->getTagName(), juce::String ("point1"));
    EXPECT_TRUE (velo->getStringAttribute ("tablestr").startsWith ("4096."));

    const auto* arp = state.getChildByName ("arp_master");
    ASSERT_EQ (arp->getNumChildElements(), 3);
    // One child for each of the 32 steps. The test with 5000 extra children counts on this number.
    EXPECT_EQ (arp->getChildElement (0)->getNumChildElements(), 32);

    const auto* ui = state.getChildByName ("uistate");
    EXPECT_EQ (ui->getStringAttribute ("bottompanel_lock"), juce::String ("0"));
    EXPECT_EQ (state.getChildByName ("mpenv_master")->getNumChildElements(), 3);
}

TEST_F (PluginState, NumberTextsAndLockedBottomWindow)
{
    processor->setParameterValue (row ("synth_transp"), 3.0f);
    processor->setParameterValue (row ("synth_port"), 0.5f);
    processor->uiStateTree.setProperty ("bottompanel_lock", 1, nullptr);

    const auto state = processor->createStateXml();
    // Parameters are written with a decimal point, "3.0", while a lock set as a whole number in
    // its tree is written as "1".
    EXPECT_EQ (state.getStringAttribute ("synth_transp"), juce::String ("3.0"));
    EXPECT_EQ (state.getStringAttribute ("synth_port"), juce::String ("0.5"));
    EXPECT_EQ (state.getChildByName ("uistate")->getStringAttribute ("bottompanel_lock"), juce::String ("1"));
    EXPECT_FALSE (state.hasAttribute ("bottompanel_lock"));
}

TEST_F (PluginState, NonFiniteTableValuesAreWrittenAsZero)
{
    // Fills the whole curve with NaN, so any entry written without the check would turn up in the
    // decoded table.
    std::vector<float> curve (1024, std::numeric_limits<float>::quiet_NaN());
    processor->midiFxModels.velo.setCurve (curve.data(), (int) curve.size());
    const auto state = processor->createStateXml();

    float decoded[1024];
    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (state.getChildByName ("velocurve")->getStringAttribute ("tablestr")));
    // The decoded bytes must fill the array exactly before they are copied into it: 1024 floats,
    // 4096 bytes.
    ASSERT_EQ (block.getSize(), sizeof (decoded));
    std::memcpy (decoded, block.getData(), sizeof (decoded));
    for (float v : decoded)
        EXPECT_EQ (v, 0.0f);
}

TEST_F (PluginState, WritingTwiceGivesTheSameBytes)
{
    const auto first = chunkOf (*processor);
    // A second write without any change in between. A difference would mean that saving alters the
    // state or that something in it depends on the moment of writing.
    const auto second = chunkOf (*processor);
    EXPECT_TRUE (first == second);
}

TEST_F (PluginState, SaveRestoreSaveGivesTheSameBytes)
{
    processor->setParameterValue (row ("synth_transp"), -7.0f);
    // 0.3 and, below, -0.37 have no exact binary form. They come back as the same floats only if
    // the text carries enough digits.
    processor->setParameterValue (row ("synth_port"), 0.3f);
    processor->setParameterValue (row ("fx_eq3_logain"), -0.37f);
    const auto saved = chunkOf (*processor);

    TorvinAudioProcessor other;
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto again = chunkOf (other);
    // Compared as text first, so that a failure shows the place of the difference; the bytes are
    // compared after it.
    EXPECT_EQ (firstDifference (textOf (saved), textOf (again)), juce::String());
    EXPECT_TRUE (saved == again);

    // Restoring a processor's own state onto itself changes nothing either.
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (chunkOf (*processor) == saved);
}

// A restore goes through the whole table, but a listener should hear of the rows whose value
// really changes. Two are moved after the save, and those two must be reported.
TEST_F (PluginState, RestoreTellsListenersOfTheChangedParametersOnly)
{
    // What the wrappers hear, and pass on to the host.
    struct Heard : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indexes.insert (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // A set, so a parameter that is reported twice still counts once.
        std::set<int> indexes;
    } heard;

    processor->setParameterValue (row ("synth_port"), 0.3f);
    const auto saved = chunkOf (*processor);
    // Differs from the saved state, which still holds the default, so the restore has to move it
    // back. The port goes from 0.6 back to 0.3 in the same way.
    processor->setParameterValue (row ("synth_transp"), -7.0f);
    processor->setParameterValue (row ("synth_port"), 0.6f);

    processor->addListener (&heard);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    // The listener hears JUCE's parameter index, so the expected values come from the parameters
    // themselves and not from the rows of the parameter table.
    EXPECT_EQ (heard.indexes, (std::set<int> { processor->parameters.getParameter ("synth_transp")->getParameterIndex(),
                                               processor->parameters.getParameter ("synth_port")->getParameterIndex() }));
    EXPECT_EQ (value ("synth_transp"), defaultOf ("synth_transp"));
    // Compared exactly: the value must come back as the same float, not merely close to it.
    EXPECT_EQ (value ("synth_port"), 0.3f);

    // The same state again changes no parameter and tells of none.
    heard.indexes.clear();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (heard.indexes.empty()) << heard.indexes.size() << " parameters told of a change";
    // The listener is a local object and the processor belongs to the fixture, which lives longer,
    // so it must be taken off before the test ends.
    processor->removeListener (&heard);
    EXPECT_TRUE (chunkOf (*processor) == saved);
}

TEST_F (PluginState, ZeroStepTableTextIsStillReadIntoADrawnTable)
{
    // A drawn table well away from zero, so that the restored one cannot be mistaken for it.
    std::vector<float> drawn (1024, 0.75f);
    ASSERT_TRUE (processor->stepSeqData.replaceEnvelopeTable (drawn.data(), (int) drawn.size(), 0));

    // A fresh instance's never-drawn table: zeros, which the reader lifts to its minimum.
    auto state = freshState();
    processor->restoreState (&state);

    std::vector<float> table (1024);
    processor->stepSeqData.copySavedEnvelopeTable (0, table.data());
    // The first and last entries together show that the whole table was replaced, and with the
    // lifted minimum rather than with plain zeros.
    EXPECT_EQ (table[0], StepSeqData::tableMinimum);
    EXPECT_EQ (table[1023], StepSeqData::tableMinimum);
}

// Changes something in each kind of stored data, loads the chunk into a second instance and looks
// for the values both in the trees and in the models that use them. Finally the second instance
// must write the same text.
TEST_F (PluginState, ChangedStateSurvivesTheRoundTrip)
{
    auto& p = *processor;
    p.setParameterValue (row ("pbrange_lo"), 12.0f);
    p.setParameterValue (row ("synth_port"), 0.25f);
    p.uiStateTree.setProperty ("macroname1", "Wobble", nullptr);
    p.fxRackTree.setProperty ("fx_order", "FxChain: 100 320", nullptr);
    p.midiFxTree.setProperty ("midifx_order", "MIDIFX: 10 80", nullptr);
    p.scaleTree.setProperty ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", nullptr);
    // Unit 0, step 4, third note. Further down this must appear as flag 2 in entry 4 of the unit's
    // note masks, because flags count from 0.
    p.arpTree.getChild (0).getChild (4).setProperty ("note3", 1, nullptr);
    p.presetInfoTree.setProperty ("preset_author", "Someone", nullptr);
    p.presetInfoTree.setProperty ("preset_cate", 100004, nullptr);
    p.setPresetName ("Round Trip");

    std::vector<float> table (1024);
    // A ramp up to 1023 / 1023 = 1. It is raised to the minimum where it starts, so the floor
    // applied on reading leaves it unchanged and the comparison stays fair.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = juce::jmax (StepSeqData::tableMinimum, (float) i / 1023.0f);
    for (int unit = 0; unit < 3; ++unit)
        ASSERT_TRUE (p.stepSeqData.replaceEnvelopeTable (table.data(), (int) table.size(), unit));

    std::vector<float> curve (1024, 0.25f);
    p.midiFxModels.velo.setCurve (curve.data(), (int) curve.size());

    std::vector<double> wave (2048);
    // One full sine cycle over the table. Entry 512, a quarter of the way, is its peak and is
    // checked after the load.
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = std::sin ((double) i * juce::MathConstants<double>::twoPi / 2048.0);
    p.oscData.replaceUserWavetable (wave.data(), 2);
    // Both coordinates are sums of powers of two and come back exactly, which is why they are
    // compared without a tolerance.
    p.synthGlobalData.setPathPoint (3, 0.125f, 0.875f);

    const auto chunk = chunkOf (p);

    TorvinAudioProcessor other;
    other.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (other.getParameterValue (row ("pbrange_lo")), 12.0f);
    EXPECT_FLOAT_EQ (other.getParameterValue (row ("synth_port")), 0.25f);
    EXPECT_EQ (other.uiStateTree["macroname1"].toString(), juce::String ("Wobble"));
    EXPECT_EQ (other.fxRackTree["fx_order"].toString(), juce::String ("FxChain: 100 320"));
    // The tree alone is not enough: the order object has to have taken the text over as well.
    EXPECT_EQ (other.fxRackOrder.getOrderText(), juce::String ("FxChain: 100 320"));
    EXPECT_EQ (other.midiFxOrder.toString(), juce::String ("MIDIFX: 10 80"));
    // The map's entries count from 0, so "0 0 2 2" puts 0 at index 1 and 2 at index 3.
    EXPECT_EQ (other.midiFxModels.scale.getPendingTable()[1], 0);
    EXPECT_EQ (other.midiFxModels.scale.getPendingTable()[3], 2);
    EXPECT_TRUE (MidiFxArpUnitRecord::noteFlag (other.midiFxModels.arp.units[0].stepNoteMask[4].load(), 2));
    EXPECT_EQ (other.presetInfoTree["preset_author"].toString(), juce::String ("Someone"));
    EXPECT_EQ ((int) other.presetInfoTree["preset_cate"], 100004);
    EXPECT_EQ (other.getPresetName(), juce::String ("Round Trip"));
    EXPECT_EQ (other.presetNameTree["preset_n"].toString(), juce::String ("Round Trip"));

    std::vector<float> restoredTable (1024);
    other.stepSeqData.copySavedEnvelopeTable (1, restoredTable.data());
    EXPECT_FLOAT_EQ (restoredTable[512], table[512]);
    EXPECT_FLOAT_EQ (restoredTable[1023], 1.0f);

    EXPECT_FLOAT_EQ (other.midiFxModels.velo.getStateCurve()[100], 0.25f);

    std::vector<double> restoredWave (2048);
    other.oscData.copyUserWavetable (restoredWave.data(), 2);
    EXPECT_EQ (restoredWave[512], wave[512]);
    // The loaded sine is built (one level) and waits for the audio thread.
    EXPECT_EQ (other.oscData.userWavetables[2].builtCount, 1);
    EXPECT_EQ (other.oscData.userWavetables[2].handover.load(), UserWavetableSlot::handoverReady);

    EXPECT_EQ (other.synthGlobalData.pathPoints[3].x.load(), 0.125f);
    EXPECT_EQ (other.synthGlobalData.pathPoints[3].y.load(), 0.875f);

    // And the second instance writes what it was given.
    EXPECT_EQ (firstDifference (textOf (chunkOf (other)), textOf (chunk)), juce::String());
}

//==============================================================================
TEST_F (PluginState, LockRulesInsideAndAfterTheInitialWindow)
{
    // The first four flags describe the situation before the load, the last three what must
    // survive it. A kept row still has its default afterwards, any other row has the incoming
    // value.
    struct Case
    {
        const char* name;
        bool afterWindow, midiLocked, audioLocked, bottomLocked;
        bool midiRowsKept, audioRowsKept, bottomRowKept;
    };
    // Inside the window no lock has any effect, even with all three set. After it each lock guards
    // its own group and leaves the other two open.
    const Case cases[] = {
        { "window, all locked", false, true, true, true, false, false, false },
        { "after, unlocked", true, false, false, false, false, false, false },
        { "after, midi locked", true, true, false, false, true, false, false },
        { "after, audio locked", true, false, true, false, false, true, false },
        { "after, bottom locked", true, false, false, true, false, false, true },
    };

    // The incoming state: every rack row and the bottom row off their defaults.
    auto incoming = freshState();
    incoming.setAttribute ("fx_oct_onoff", 0.0);        // row 569
    incoming.setAttribute ("byp_midifx", 1.0);          // row 1912
    incoming.setAttribute ("fx_comp_onoff", 0.0);       // row 1126
    incoming.setAttribute ("byp_audiofx", 1.0);         // row 1913
    incoming.setAttribute ("bottomwndw_sel", 2.0);      // row 568
    incoming.setAttribute ("synth_transp", 5.0);        // never kept
    incoming.getChildByName ("fxrack_master")->setAttribute ("fx_order", "FxChain: 290");
    incoming.getChildByName ("midifx")->setAttribute ("midifx_order", "MIDIFX: 20");
    incoming.getChildByName ("uistate")->setAttribute ("macroname1", "FromState");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case needs a new processor, because a restore closes the initial window for good.
        processor = std::make_unique<TorvinAudioProcessor>();
        auto& p = *processor;
        p.midiFxTree.setProperty ("midifx_lock", c.midiLocked ? 1 : 0, nullptr);
        p.fxRackTree.setProperty ("audiofx_lock", c.audioLocked ? 1 : 0, nullptr);
        p.uiStateTree.setProperty ("bottompanel_lock", c.bottomLocked ? 1 : 0, nullptr);
        // Must come after the locks are set and before the restore, which reads both.
        if (c.afterWindow)
            closeInitialWindow();

        p.restoreState (&incoming);

        EXPECT_EQ (value ("synth_transp"), 5.0f);
        // The incoming state has 0 here and the default is 1, so 1 means that the row was kept.
        // For the bypass on the next line it is the other way round.
        EXPECT_EQ (value ("fx_oct_onoff"), c.midiRowsKept ? 1.0f : 0.0f);
        EXPECT_EQ (value ("byp_midifx"), c.midiRowsKept ? 0.0f : 1.0f);
        EXPECT_EQ (value ("fx_comp_onoff"), c.audioRowsKept ? 1.0f : 0.0f);
        EXPECT_EQ (value ("byp_audiofx"), c.audioRowsKept ? 0.0f : 1.0f);
        EXPECT_EQ (value ("bottomwndw_sel"), c.bottomRowKept ? 0.0f : 2.0f);

        // The order follows the same lock as the rows. A new processor's order is empty here, so
        // an empty text means that it was kept.
        EXPECT_EQ (p.midiFxOrder.toString(), juce::String (c.midiRowsKept ? "" : "MIDIFX: 20"));
        EXPECT_EQ (p.fxRackTree["fx_order"].toString(), juce::String (c.audioRowsKept ? "" : "FxChain: 290"));
        // The "uistate" child is applied whatever the locks.
        EXPECT_EQ (p.uiStateTree["macroname1"].toString(), juce::String ("FromState"));

        if (c.afterWindow)
        {
            // Locks survive the load; the state's own lock values are not taken.
            EXPECT_EQ ((int) p.midiFxTree["midifx_lock"], c.midiLocked ? 1 : 0);
            EXPECT_EQ ((int) p.fxRackTree["audiofx_lock"], c.audioLocked ? 1 : 0);
            EXPECT_EQ ((int) p.uiStateTree["bottompanel_lock"], c.bottomLocked ? 1 : 0);
        }
        else
        {
            // Inside the window the state brings its own (unlocked) settings.
            EXPECT_EQ ((int) p.midiFxTree["midifx_lock"], 0);
            EXPECT_EQ ((int) p.fxRackTree["audiofx_lock"], 0);
            EXPECT_EQ ((int) p.uiStateTree["bottompanel_lock"], 0);
        }
        // Whatever the case, a finished restore leaves the window closed and the flag for a
        // running restore cleared.
        EXPECT_FALSE (p.initialRestoreWindow.load());
        EXPECT_FALSE (p.restoreInProgress.load());
    }
}

TEST_F (PluginState, StateLocksAreTakenInsideTheWindow)
{
    auto incoming = freshState();
    // Sits on the top element, whereas the bottom panel's lock below is set in the uistate child.
    // The test covers both places.
    incoming.setAttribute ("midifx_lock", 1);
    incoming.setAttribute ("fx_oct_onoff", 0.0);
    incoming.getChildByName ("uistate")->setAttribute ("bottompanel_lock", 1);

    processor->restoreState (&incoming);
    EXPECT_EQ ((int) processor->midiFxTree["midifx_lock"], 1);
    EXPECT_EQ ((int) processor->uiStateTree["bottompanel_lock"], 1);
    // The lock that arrives with a state does not hold back the rows of that same state: the
    // incoming 0 replaces the default 1.
    EXPECT_EQ (value ("fx_oct_onoff"), 0.0f);

    // The window is closed by the first restore: the next state keeps the rack rows.
    incoming.setAttribute ("fx_oct_onoff", 1.0);
    incoming.setAttribute ("bottomwndw_sel", 3.0);
    processor->restoreState (&incoming);
    // Still the value of the first state, as the lock it brought is now in force. The bottom
    // window stays at 0 for the same reason.
    EXPECT_EQ (value ("fx_oct_onoff"), 0.0f);
    EXPECT_EQ (value ("bottomwndw_sel"), 0.0f);
}

TEST_F (PluginState, VersionRuleForTheModSourceStateRows)
{
    struct Case { const char* version; bool zeroed; };
    // The limit lies between 1.04 and 1.05. A missing version, or one that is not a number, is
    // treated like an old one.
    const Case cases[] = { { "1.04", true }, { nullptr, true }, { "nan", true }, { "1.05", false }, { "1.46", false } };

    for (const auto& c : cases)
    {
        processor = std::make_unique<TorvinAudioProcessor>();
        auto state = freshState();
        if (c.version == nullptr)
            state.removeAttribute ("pluginVersion");
        else
            state.setAttribute ("pluginVersion", c.version);

        processor->restoreState (&state);
        // Seven rows, 1997 to 2003. A fresh state holds 1 for each of them, so a 0 can come from
        // the version rule alone.
        for (int r = 1997; r <= 2003; ++r)
            EXPECT_EQ (processor->getParameterValue (r), c.zeroed ? 0.0f : 1.0f)
                << (c.version ? c.version : "absent") << " row " << r;
        EXPECT_EQ (value ("settings_modsrcmpstate1"), c.zeroed ? 0.0f : 1.0f);
    }
}

TEST_F (PluginState, MissingAttributesGiveTheirDefaults)
{
    // Moves rows spread from near the start to the last row to the top of their ranges, so that a
    // missing attribute that left the old value in place would be noticed.
    for (int r : { 1, 22, 568, 1200, 2238 })
        processor->setParameterValue (r, processor->parameterTable.ranges[r].end);
    processor->presetInfoTree.setProperty ("preset_author", "Old", nullptr);
    processor->synthGlobalData.setPathPoint (1, 0.1f, 0.2f);

    // Has no parameter attributes at all, so the rows above have nothing but their defaults to go
    // to.
    juce::XmlElement state ("TORVIN");
    state.setAttribute ("rm_p2x", 0.9);   // ignored without rm_p1x
    processor->restoreState (&state);

    for (int r : { 1, 22, 568, 1200, 2238 })
        EXPECT_EQ (processor->getParameterValue (r), processor->parameterTable.defaultValues[r]) << r;
    EXPECT_EQ (processor->getPresetName(), juce::String ("--------"));
    EXPECT_EQ (processor->presetInfoTree["preset_author"].toString(), juce::String());
    EXPECT_EQ ((int) processor->presetInfoTree["preset_cate"], 100000);
    EXPECT_EQ ((int) processor->presetInfoTree["preset_rating"], 400003);
    // Without rm_p1x the path points are left as they are, so the two values set above remain and
    // rm_p2x is passed over.
    EXPECT_EQ (processor->synthGlobalData.pathPoints[1].x.load(), 0.1f);
    EXPECT_EQ (processor->synthGlobalData.pathPoints[1].y.load(), 0.2f);

    // With rm_p1x present the other coordinates default to 0.5.
    state.setAttribute ("rm_p1x", 0.25);
    processor->restoreState (&state);
    EXPECT_EQ (processor->synthGlobalData.pathPoints[0].x.load(), 0.25f);
    EXPECT_EQ (processor->synthGlobalData.pathPoints[0].y.load(), 0.5f);
    // The attribute passed over in the first restore is now read, since rm_p1x is there to open
    // the group.
    EXPECT_EQ (processor->synthGlobalData.pathPoints[1].x.load(), 0.9f);
    EXPECT_EQ (processor->synthGlobalData.pathPoints[1].y.load(), 0.5f);
}

TEST_F (PluginState, UnsafeAttributeValuesGiveDefaultsOrClampedValues)
{
    struct Case { const char* text; float expected; };
    // synth_transp: -24..24, default 0.
    const Case cases[] = {
        { "nan", 0.0f }, { "inf", 0.0f }, { "-inf", 0.0f }, { "1e999", 0.0f }, { "abc", 0.0f },
        { "", 0.0f }, { "7x", 0.0f }, { " 7 ", 7.0f }, { "1e30", 24.0f }, { "-1e30", -24.0f }, { "3.4", 3.0f },
    };
    for (const auto& c : cases)
    {
        // Starts from 11, which no case expects, so an old value left in place cannot look like a
        // default or a clamped value.
        processor->setParameterValue (row ("synth_transp"), 11.0f);
        juce::XmlElement state ("TORVIN");
        state.setAttribute ("synth_transp", c.text);
        processor->restoreState (&state);
        EXPECT_EQ (value ("synth_transp"), c.expected) << "'" << c.text << "'";
    }

    struct PathCase { const char* text; float expected; };
    // Coordinates are held between 0 and 1; NaN gives the 0.5 that is also used for a missing
    // coordinate.
    const PathCase pathCases[] = { { "5", 1.0f }, { "-3", 0.0f }, { "nan", 0.5f }, { "0.75", 0.75f } };
    for (const auto& c : pathCases)
    {
        juce::XmlElement state ("TORVIN");
        state.setAttribute ("rm_p1x", c.text);
        processor->restoreState (&state);
        EXPECT_EQ (processor->synthGlobalData.pathPoints[0].x.load(), c.expected) << c.text;
    }
}

TEST_F (PluginState, TableTextsGoThroughTheFixedSizeDecoders)
{
    auto& osc = processor->oscData;
    // Marks all four slots with 0.5, so that each one shows later whether it was overwritten or
    // left alone.
    std::vector<double> wave (2048, 0.5);
    for (int n = 0; n < 4; ++n)
        osc.replaceUserWavetable (wave.data(), n);

    std::vector<float> before (1024);
    processor->stepSeqData.copySavedEnvelopeTable (0, before.data());
    // Plain auto makes a copy here, so the comparison at the end is against the curve as it was
    // before the restore.
    const auto curveBefore = processor->midiFxModels.velo.getStateCurve();

    // Eight zero bytes, the size of a single double where a table has 2048.
    juce::MemoryBlock eightBytes (8, true);
    juce::XmlElement state ("TORVIN");
    state.setAttribute ("wtable3", eightBytes.toBase64Encoding());        // well formed, wrong size: silence
    state.setAttribute ("wtable1", "99999999999.ABCD");                   // huge count: ignored
    state.setAttribute ("wtable2", "16384.nan");                          // malformed: ignored
    state.setAttribute ("mpetblstr1", "4096." + juce::String::repeatedString ("A", 20));
    auto* velo = state.createNewChildElement ("velocurve");
    velo->setAttribute ("tablestr", "4294967295.zzzz");
    processor->restoreState (&state);

    std::vector<double> slot (2048);
    // Attribute wtable3 belongs to slot 2, as the slots count from 0. It decodes but does not fill
    // the table, and the slot ends up silent rather than partly written.
    osc.copyUserWavetable (slot.data(), 2);
    for (double v : slot)
        ASSERT_EQ (v, 0.0);
    // The huge count and the malformed text leave slots 0 and 1 as they were, still holding the
    // 0.5 from above.
    osc.copyUserWavetable (slot.data(), 0);
    EXPECT_EQ (slot[100], 0.5);
    osc.copyUserWavetable (slot.data(), 1);
    EXPECT_EQ (slot[100], 0.5);

    std::vector<float> after (1024);
    processor->stepSeqData.copySavedEnvelopeTable (0, after.data());
    EXPECT_EQ (before, after);
    EXPECT_EQ (curveBefore, processor->midiFxModels.velo.getStateCurve());
}

TEST_F (PluginState, EveryLoadedWavetableIsRebuilt)
{
    auto& osc = processor->oscData;
    // The audio thread takes the tables built at construction.
    osc.takeBuiltWavetables();

    // Only the second table, with a wave other than the one it holds: no
    // fourth table to raise the request on its own.
    TorvinAudioProcessor other;
    // Rises evenly from -1 to just under 1.
    std::vector<double> ramp (UserWavetableSlot::tableSize);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -1.0 + 2.0 * (double) i / (double) ramp.size();
    other.oscData.setUserWavetable (ramp.data(), 1);
    juce::XmlElement state ("TORVIN");
    state.setAttribute ("wtable2", other.oscData.getUserWavetableText (1));
    // If both texts were equal the table would be skipped as unchanged and the checks below would
    // test nothing.
    ASSERT_NE (state.getStringAttribute ("wtable2"), osc.getUserWavetableText (1));
    // A table the state holds unchanged is neither decoded nor built again.
    state.setAttribute ("wtable3", osc.getUserWavetableText (2));
    processor->restoreState (&state);

    // Built before the restore returns: nothing is left for the audio thread
    // to build, only the finished levels of the loaded slot to take.
    EXPECT_FALSE (osc.rebuildPending.load());
    EXPECT_FALSE (osc.userWavetables[1].rebuildDirty.load());
    EXPECT_EQ (osc.userWavetables[1].handover.load(), UserWavetableSlot::handoverReady);
    // The ramp needs ten levels, while the plain sine in the round trip test is built with one.
    EXPECT_EQ (osc.userWavetables[1].builtCount, 10);
    // Slot 0 has no attribute in this state and slot 2 has the text it already holds, so neither
    // may hand anything over.
    EXPECT_EQ (osc.userWavetables[0].handover.load(), UserWavetableSlot::handoverIdle);
    EXPECT_EQ (osc.userWavetables[2].handover.load(), UserWavetableSlot::handoverIdle);
}

TEST_F (PluginState, RestoreNotifiesEnginesEditorAndTimers)
{
    struct Case { const char* tag; bool applied; };
    // The tag is compared without regard to case; any other tag is refused.
    const Case cases[] = { { "TORVIN", true }, { "torvin", true }, { "OTHER", false } };

    for (const auto& c : cases)
    {
        processor = std::make_unique<TorvinAudioProcessor>();
        auto& p = *processor;
        // Cleared by hand, so that a flag seen after the restore was raised by the restore and not
        // left over from construction.
        p.lfoData.displayChanged.store (false);
        p.oscData.units[0].displayChanged.store (false);
        p.oscData.units[1].displayChanged.store (false);

        juce::XmlElement state (c.tag);
        state.setAttribute ("presetName", "Tagged");
        p.restoreState (&state);

        EXPECT_EQ (p.getPresetName() == "Tagged", c.applied) << c.tag;
        EXPECT_EQ (p.lfoData.displayChanged.load(), c.applied) << c.tag;
        EXPECT_EQ (p.oscData.units[0].displayChanged.load(), c.applied) << c.tag;
        EXPECT_EQ (p.oscData.units[1].displayChanged.load(), c.applied) << c.tag;

        // Always, also for a rejected element.
        EXPECT_TRUE (p.isTimerRunning (TorvinAudioProcessor::timerEngineReset)) << c.tag;
        EXPECT_TRUE (p.isTimerRunning (TorvinAudioProcessor::timerClearUndo)) << c.tag;
        EXPECT_TRUE (p.synthGlobalData.stateRestored.load()) << c.tag;
        EXPECT_FALSE (p.initialRestoreWindow.load()) << c.tag;
    }

    processor->restoreState (nullptr);
    EXPECT_TRUE (processor->isTimerRunning (TorvinAudioProcessor::timerEngineReset));
}

TEST_F (PluginState, RestoreStartsNoEditTimersAndLeavesNoUndo)
{
    auto state = freshState();
    state.setAttribute ("synth_transp", 4.0);
    processor->restoreState (&state);
    // Loading is not an edit: the change of synth_transp must neither mark the preset as modified
    // nor open an undo group.
    EXPECT_FALSE (processor->isTimerRunning (TorvinAudioProcessor::timerPresetModified));
    EXPECT_FALSE (processor->isTimerRunning (TorvinAudioProcessor::timerUndoGroup));

    // Runs the clearing that the restore has scheduled. It empties the undo history and must leave
    // the loaded value as it is.
    processor->timerCallback (TorvinAudioProcessor::timerClearUndo);
    EXPECT_FALSE (processor->undoManager.canUndo());
    EXPECT_EQ (value ("synth_transp"), 4.0f);
}

//==============================================================================
TEST_F (PluginState, MalformedOrForeignChunksChangeNothing)
{
    // Together with the macro name below this makes the state differ from a new processor's, so a
    // refused chunk that reset anything would change the bytes.
    processor->setParameterValue (row ("synth_transp"), 9.0f);
    processor->uiStateTree.setProperty ("macroname2", "Kept", nullptr);
    const auto before = chunkOf (*processor);
    const auto good = chunkOf (*processor);
    const auto goodText = textOf (good);

    // The opening tag cut right after a complete attribute parses as an element.
    const int cutAfterAttribute = goodText.indexOf ("synth_port=") - 1;

    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    juce::Random random (1234);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    juce::MemoryBlock magicNoise = noise;
    // Takes over the good header, magic and length. That length is far more than the 4096 bytes
    // here, as the state holds four encoded wavetables.
    std::memcpy (magicNoise.getData(), good.getData(), 8);

    // The header still names the full length, so the text ends before the length says it does.
    juce::MemoryBlock truncatedChunk (good.getData(), good.getSize() / 2);
    juce::MemoryBlock zeroLength = good;
    // Bytes 4 to 7 are the length field; here they become 0.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    juce::MemoryBlock hugeLength = good;
    // All bits set: 4294967295 as an unsigned number and -1 as a signed one, so both ways of
    // reading the field are tried.
    std::memset (static_cast<char*> (hugeLength.getData()) + 4, 0xff, 4);
    juce::MemoryBlock badMagic = good;
    static_cast<char*> (badMagic.getData())[0] = 'X';
    // The bytes ff and fe never occur in UTF-8. They stand in the preset name, behind a
    // synth_transp that would be readable on its own.
    const char badText[] = "<TORVIN synth_transp=\"1.0\" presetName=\"\xff\xfe\"/>";
    // sizeof counts the literal's closing zero, which wrapBytes() adds by itself.
    const auto invalidUtf8 = wrapBytes (badText, sizeof (badText) - 1);

    struct Case { const char* name; juce::MemoryBlock chunk; };
    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "random bytes", noise },
        { "magic then random bytes", magicNoise },
        { "bad magic", badMagic },
        { "length zero", zeroLength },
        { "length beyond the chunk", hugeLength },
        { "truncated chunk", truncatedChunk },
        { "truncated text, length fixed", wrap (goodText.substring (0, goodText.length() / 2)) },
        { "cut between attributes", wrap (goodText.substring (0, cutAfterAttribute)) },
        { "wrong tag", wrap ("<OTHER synth_transp=\"1.0\"/>") },
        { "not xml", wrap ("TORVIN synth_transp=1") },
        { "invalid utf-8", invalidUtf8 },
    };

    for (const auto& c : cases)
    {
        processor->setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());
        EXPECT_TRUE (chunkOf (*processor) == before) << c.name;
        // The window stays open, so the first real state after a broken chunk is still loaded with
        // the rules of the initial window.
        EXPECT_TRUE (processor->initialRestoreWindow.load()) << c.name;
        EXPECT_FALSE (processor->isTimerRunning (TorvinAudioProcessor::timerEngineReset)) << c.name;
    }
    // A null pointer with a size above zero must be turned down by the pointer, not by the size.
    processor->setStateInformation (nullptr, 100);
    EXPECT_TRUE (chunkOf (*processor) == before);
}

TEST_F (PluginState, NestedOrOversizedChunksChangeNothing)
{
    processor->setParameterValue (row ("synth_transp"), 9.0f);
    const auto before = chunkOf (*processor);

    // Each would set synth_transp to 1 if it were read.
    const juce::String open = "<TORVIN synth_transp=\"1.0\"";
    // The extra names are joined into one stream first; 20,000 attributes are far beyond the 2263
    // of a real state.
    juce::MemoryOutputStream attributes;
    for (int i = 0; i < 20000; ++i)
        attributes << " extra" << i << "=\"0.5\"";

    struct Case { const char* name; juce::String text; };
    // These are shaped like XML and go through wrap(), so the header fits and the refusal has to
    // come from the text. The entity in the third case is defined by itself, and expanding it
    // would never end.
    const Case cases[] = {
        { "nested 50,000 deep", open + ">" + juce::String::repeatedString ("<a>", 50000)
                                    + juce::String::repeatedString ("</a>", 50000) + "</TORVIN>" },
        { "20,000 extra attributes", open + attributes.toString() + "/>" },
        { "document type with an entity", "<!DOCTYPE TORVIN [<!ENTITY a \"&a;\">]>" + open + " presetName=\"&a;\"/>" },
        { "instruction before text", open + "><?pi?>text</TORVIN>" },
    };

    for (const auto& c : cases)
    {
        const auto chunk = wrap (c.text);
        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        // If a text were read, synth_transp would go from 9 to 1 and the bytes would differ.
        EXPECT_TRUE (chunkOf (*processor) == before) << c.name;
    }
}

// Here the chunk is well formed and accepted, but its contents are excessive. The load has to take
// it with values kept in range, and the processor must be able to save afterwards.
TEST_F (PluginState, HugeAndHostileContentIsHandled)
{
    auto state = freshState();
    auto* arp = state.getChildByName ("arp_master");
    auto* unit = arp->getChildElement (0);
    for (int i = 0; i < 5000; ++i)
        unit->createNewChildElement ("junk")->setAttribute ("note1", "999999999999");
    // Ten thousand numbers where a scale map has twelve, each of them outside the range checked
    // below.
    state.getChildByName ("scale")->setAttribute ("scale_map", "SCALE:" + juce::String::repeatedString ("99 -77 ", 5000));
    state.getChildByName ("fxrack_master")->setAttribute ("fx_order", "FxChain: 99999999999 -5 nan");
    state.setAttribute ("preset_cate", "99999999999999999999");

    // Written on one line and wrapped, so the test passes through the chunk reader and not just
    // through restoreState().
    const auto chunk = wrap (state.toString (juce::XmlElement::TextFormat().singleLine()));
    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());

    const auto table = processor->midiFxModels.scale.getPendingTable();
    for (int v : table)
    {
        EXPECT_GE (v, -1);
        EXPECT_LE (v, 12);
    }
    // The 32 steps of a fresh unit plus the 5000 added children, which are kept in the tree.
    EXPECT_EQ (processor->arpTree.getChild (0).getNumChildren(), 5032);
    // The state writes again without trouble.
    EXPECT_GT (chunkOf (*processor).getSize(), 0u);
}

//==============================================================================
TEST_F (PluginState, DeferredRestoreAppliesOnlyTheLastRequest)
{
    auto first = std::make_unique<juce::XmlElement> (freshState());
    first->setAttribute ("synth_transp", 1.0);
    first->setAttribute ("presetName", "First");
    auto second = std::make_unique<juce::XmlElement> (freshState());
    second->setAttribute ("synth_transp", 2.0);
    second->setAttribute ("presetName", "Second");

    // Takes the pointer by reference and leaves it empty, so the caller no longer owns the
    // element. The second request replaces the first, which is never applied.
    processor->queueStateRestore (first);
    processor->queueStateRestore (second);
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (second, nullptr);
    // Queueing alone changes nothing; the state is applied in the timer's callback, called by hand
    // below.
    EXPECT_EQ (value ("synth_transp"), 0.0f);

    processor->timerCallback (TorvinAudioProcessor::timerDeferredRestore);
    EXPECT_EQ (value ("synth_transp"), 2.0f);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Second"));
    EXPECT_TRUE (processor->isTimerRunning (TorvinAudioProcessor::timerFadeIn));

    // While a state is being applied a new request is refused and dropped.
    processor->restoreInProgress.store (true);
    auto third = std::make_unique<juce::XmlElement> ("TORVIN");
    processor->queueStateRestore (third);
    EXPECT_EQ (third, nullptr);
    // The refused request must not displace the state that was queued last, which is still there
    // after it was applied.
    EXPECT_EQ (processor->getPendingState()->getStringAttribute ("presetName"), juce::String ("Second"));
    processor->restoreInProgress.store (false);
}

TEST (PluginStateFormatText, NumbersReadBitForBitAsTheFrameworkReadsThem)
{
    // Stored floats widened to double in the writer's form, across magnitudes,
    // and decimals longer than the framework's reader keeps.
    juce::Random random (11);
    std::vector<juce::String> texts;
    for (int i = 0; i < 20000; ++i)
    {
        // The factor runs from 1e-5 to 1e6, as nextInt (12) gives 0 to 11, and both signs occur.
        const auto f = (float) ((random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt (12) - 5));
        // Written through an XML attribute so that the text has exactly the form in which a saved
        // state holds it.
        juce::XmlElement e ("x");
        e.setAttribute ("v", (double) f);
        texts.push_back (e.getStringAttribute ("v"));
    }
    // Halfway between two doubles up to the 18th digit: the digits after it
    // decide when rounding, and are dropped by the framework.
    texts.push_back ("9007199254740993.0000000001");

    for (const auto& text : texts)
    {
        // A copy of the text's pointer, since readDoubleValue() moves the pointer it is given past
        // the number.
        auto p = text.getCharPointer();
        const double expected = juce::CharacterFunctions::readDoubleValue (p);
        double v = 0.0;
        ASSERT_TRUE (PluginStateFormat::parseFiniteNumber (text, v)) << text;
        // Compares bytes, which is stricter than ==: 0.0 and -0.0 are equal as numbers but not as
        // bytes.
        ASSERT_EQ (std::memcmp (&v, &expected, sizeof (v)), 0) << text;
    }
}

TEST (PluginStateFormatText, StrictNumbers)
{
    // The value counts for accepted texts alone; a refused one is checked just for the refusal.
    struct Case { const char* text; bool ok; double value; };
    // Blanks around a number are allowed, anything else left over is not. 1e400 is refused because
    // it does not fit a double, and 0.8999999761581421 is the float 0.9 written out as a double.
    const Case cases[] = {
        { "1.46", true, 1.46 }, { "-0.5", true, -0.5 }, { " 3 ", true, 3.0 }, { "1e3", true, 1000.0 },
        { "", false, 0 }, { "-", false, 0 }, { "nan", false, 0 }, { "inf", false, 0 },
        { "1e400", false, 0 }, { "2x", false, 0 }, { "x2", false, 0 }, { ".", false, 0 },
        { "0.8999999761581421", true, (double) 0.9f }, { "120.0", true, 120.0 }, { "-0.0", true, 0.0 },
        { "5.", true, 5.0 }, { ".25", true, 0.25 }, { "1.2.3", false, 0 }, { "--1", false, 0 }, { "1-", false, 0 },
        { "+2", true, 2.0 }, { "0.5 ", true, 0.5 }, { "1.5e-7", true, 1.5e-7 },
    };
    for (const auto& c : cases)
    {
        double v = -99.0;
        EXPECT_EQ (PluginStateFormat::parseFiniteNumber (c.text, v), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ (v, c.value) << c.text;
        }
    }
}

TEST (PluginStateFormatText, AttributesByNameAsTheElementAnswers)
{
    // The parser keeps a repeated name; the element answers with the first.
    const auto element = PluginStateFormat::parseStateText (
        "<TORVIN a=\"1\" b=\"text\" a=\"2\" base64:c=\"3.AAAA\" n=\" 2.5 \" i=\"42abc\"/>", "TORVIN");
    // Must hold before the next line, which dereferences the pointer.
    ASSERT_NE (element, nullptr);
    const PluginStateFormat::Attributes attributes (*element);

    EXPECT_EQ (attributes.text ("a"), element->getStringAttribute ("a"));
    EXPECT_EQ (attributes.text ("a"), juce::String ("1"));
    EXPECT_EQ (attributes.text ("b"), juce::String ("text"));
    EXPECT_TRUE (attributes.text ("missing").isEmpty());
    EXPECT_FALSE (attributes.has ("missing"));
    EXPECT_DOUBLE_EQ (attributes.number ("n", -1.0), 2.5);
    EXPECT_DOUBLE_EQ (attributes.number ("b", -1.0), -1.0);
    // Whole numbers are read more loosely than number() reads: "42abc" gives 42, where
    // parseFiniteNumber() refuses a text such as "2x".
    EXPECT_EQ (attributes.integer ("i", -1), 42);
    EXPECT_EQ (attributes.integer ("missing", -1), -1);

    // No attribute is called "c": a prefixed name is not read as another one.
    EXPECT_FALSE (attributes.has ("c"));
    EXPECT_EQ (attributes.number ("c", -1.0), -1.0);

    // Looked for at an index first: the same answers wherever that points,
    // the repeated name's later entry included. Entries: a b a n i.
    const auto state = PluginStateFormat::readStateText (
        "<TORVIN a=\"1\" b=\"text\" a=\"2\" n=\" 2.5 \" i=\"42abc\"/>", "TORVIN");
    ASSERT_NE (state, nullptr);
    struct Case { const char* name; int likely; double expected; int index; };
    // Entry 2 is the second a, yet asking there must give the value and index of the first, 0. For
    // n the guesses 9 and -1 lie outside the list and the search has to find entry 3. The
    // attribute b is found at 1, but its text is no number, so the fallback -1 comes back with a
    // valid index.
    for (const auto& c : { Case { "a", 0, 1.0, 0 }, Case { "a", 2, 1.0, 0 }, Case { "a", 1, 1.0, 0 },
                           Case { "n", 3, 2.5, 3 }, Case { "n", 9, 2.5, 3 }, Case { "n", -1, 2.5, 3 },
                           Case { "b", 1, -1.0, 1 }, Case { "missing", 4, -1.0, -1 }, Case { "", 0, -1.0, -1 } })
    {
        // Starts at a number that no case expects, so an index that was never written is noticed.
        int found = -7;
        EXPECT_DOUBLE_EQ (state->attributes.number (c.name, -1.0, c.likely, found), c.expected) << c.name << " at " << c.likely;
        EXPECT_EQ (found, c.index) << c.name << " at " << c.likely;
    }
}

namespace
{
// What a state read from text answers must be what the parser's element
// answers: every lookup, the children, and the chunk written back.
void expectReadAsParsed (const juce::String& text, const juce::StringArray& moreNames = {})
{
    const auto parsed = PluginStateFormat::parseStateText (text, "TORVIN");
    const auto read = PluginStateFormat::readStateText (text, "TORVIN");
    // Both readers must agree on whether a text is a state at all. If both refuse it the check
    // ends here, so unreadable texts are useful input too.
    ASSERT_EQ (parsed == nullptr, read == nullptr);
    if (parsed == nullptr)
        return;

    ASSERT_NE (read->element, nullptr);
    EXPECT_EQ (read->element->getTagName(), parsed->getTagName());

    juce::MemoryBlock expected, written;
    juce::AudioProcessor::copyXmlToBinary (*parsed, expected);
    // Writing back what was read has to give the same bytes as JUCE's own writer gives for the
    // parsed element.
    PluginStateFormat::writeChunk (*read, written);
    EXPECT_EQ (written, expected);

    int children = 0;
    for (auto* child : parsed->getChildIterator())
    {
        auto* readChild = read->element->getChildElement (children++);
        ASSERT_NE (readChild, nullptr);
        // With false the order of the attributes counts as well, not just their names and values.
        EXPECT_TRUE (readChild->isEquivalentTo (child, false));
    }
    // The loop above follows the parsed children, so a surplus child on the other side would show
    // only in this count.
    EXPECT_EQ (read->element->getNumChildElements(), children);

    const PluginStateFormat::Attributes fromElement (*parsed);
    auto names = moreNames;
    // A name that the texts do not use, so the fallback answers are compared as well.
    names.add ("absent");
    for (int i = 0; i < parsed->getNumAttributes(); ++i)
        names.add (parsed->getAttributeName (i));

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (read->attributes.has (name), fromElement.has (name));
        EXPECT_EQ (read->attributes.text (name), fromElement.text (name));
        EXPECT_EQ (read->attributes.integer (name, -7), fromElement.integer (name, -7));
        const auto number = read->attributes.number (name, -7.5);
        EXPECT_EQ (number, fromElement.number (name, -7.5));
        // A third way to the same number, straight from the element, has to agree with the other
        // two.
        EXPECT_EQ (number, PluginStateFormat::readNumber (*parsed, name, -7.5));
    }
}
} // namespace

TEST (PluginStateFormatText, StateReadAsTheParserReadsIt)
{
    juce::MemoryBlock blob;
    blob.append ("binary", 6);
    const auto encoded = blob.toBase64Encoding();

    // Mixes complete states with cut, wrongly nested and wrongly tagged ones, as the helper asks
    // for agreement and not for success. In the UTF-8 text the literal is split after \x9f,
    // because a hex escape would otherwise take the following e as another digit.
    const juce::String texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TORVIN a=\"1\" b=\"0.5\" c=\"text\"><child x=\"1\"/></TORVIN>",
        "<TORVIN v=\"&amp;&quot;&apos;&lt;&gt;&AMP;&Quot;&#65;&#x42;&#X1F600;&#10;&#13;&#9;&#0;\" w='say \"hi\"' z=\"a&amp;b&amp;\"/>",
        "<TORVIN\n\ta = \"1\"\r\n  b\t=\t'2'   c=\"\"/>",
        "<TORVIN a=\"1\"b=\"2\"/>",
        "<TORVIN a=\"1\" <!-- between --> b=\"2\"/>",
        "<!-- first --> <?tool x?>\n<TORVIN a=\"1\"/>",
        "<TORVIN a=\"1\" a=\"2\" b=\"x\" b=\"y\"/>",
        "<TORVIN base64:blob=\"" + encoded + "\" base64:bad=\"!!\" blob=\"y\"/>",
        "<TORVIN name=\"Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93\" other=\"\xf0\x9f\x98\x80\"/>",
        "<TORVIN n1=\" 0.5 \" n2=\"1e3\" n3=\"nan\" n4=\"inf\" n5=\".5\" n6=\"-\" n7=\"0x10\" n8=\"  \" n9=\"1.5x\""
            " n10=\"-0\" n11=\"1e400\" n12=\"&#49;&#50;\" n13=\"\t7\n\" n14=\"42abc\" n15=\"+3\"/>",
        "<torvin a=\"1\"/>",
        "<OTHER a=\"1\"/>",
        "<TORVIN a=\"1\" b=",
        "<TORVIN a=\"1\">",
        "<TORVIN a=\"&unknown;\"/>",
        // Text after the last element only: the framework's writer fails on an
        // element after text.
        "<TORVIN a=\"1\"><c1 x=\"&lt;\" y='2'><c2/>inner &amp; more</c1><c3/>tail</TORVIN>",
        "<TORVIN a=\"1\"/><junk>",
        "<TORVIN a=\"1\"><c/></TORVIN> <after/>",
        "<TORVIN><c a=\"1\"/></TORVIN>",
        "<TORVIN/>",
        "<TORVIN a=\"1\"><c a=\"1\"></TORVIN>",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        // The prefixed names and the bare "blob" are asked for in each text, present or not, so
        // that a prefix dropped on one side shows up.
        expectReadAsParsed (text, { "blob", "base64:blob", "base64:bad" });
    }
}

TEST (PluginStateFormatText, HostChunkReadAsTheParserReadsIt)
{
    TorvinAudioProcessor processor;
    juce::Random random (41);
    // Random values across each parameter's normalised range give longer decimals than a state
    // made of defaults.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    auto state = processor.createStateXml();
    juce::String everything;
    // Characters 1 to 299 take in the control characters, the quotes, brackets and ampersand that
    // XML has to escape, and letters above 127 that take two bytes in UTF-8.
    for (juce::juce_wchar c = 1; c < 300; ++c)
        everything << juce::String::charToString (c);
    state.setAttribute ("presetName", everything);
    state.setAttribute ("preset_author", "A \"quoted\" <name> & 'more'\r\n");

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (state, chunk);
    // The byte count is taken from the header at bytes 4 to 7, and the text begins right after it
    // at byte 8.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8,
                                              (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4));
    expectReadAsParsed (text);

    const auto read = PluginStateFormat::readChunk (chunk.getData(), (int) chunk.getSize(), "TORVIN");
    ASSERT_NE (read, nullptr);
    // The attributes were read without the parser: the element holds only the children.
    EXPECT_EQ (read->element->getNumAttributes(), 0);
    // The name has to come back character for character, with each escape undone.
    EXPECT_EQ (read->attributes.text ("presetName"), everything);

    juce::MemoryBlock written;
    PluginStateFormat::writeChunk (*read, written);
    // Reading and writing again must reproduce the host's chunk exactly, header and closing zero
    // included.
    EXPECT_EQ (written, chunk);
}
