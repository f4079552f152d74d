#pragma once

#include "ChildOutput.h"

#include <juce_core/juce_core.h>

#include <cstdio>

namespace rasmet::test
{

// The MusicXML 4.0 schema, when this machine has one: named by CORVEL_MUSICXML_XSD or installed
// where a package puts it. The schema's licence keeps it out of the repository.
inline juce::File musicXmlSchema()
{
    const auto named = juce::SystemStats::getEnvironmentVariable("CORVEL_MUSICXML_XSD", {});
    for (const auto& path : {named, juce::String("/usr/share/xml/musicxml/4.0/musicxml.xsd"),
                             juce::String("/usr/share/xml/musicxml/musicxml.xsd")})
        if (path.isNotEmpty() && juce::File(path).existsAsFile())
            return juce::File(path);
    return {};
}

// What xmllint says against the schema of a MusicXML file that does not validate; empty when it
// does, and when there is no schema (said once per test program).
inline juce::String musicXmlSchemaErrors(const juce::File& musicXml)
{
    // A schema asked for by name that is not there fails the check rather than skipping it unseen.
    const auto named = juce::SystemStats::getEnvironmentVariable("CORVEL_MUSICXML_XSD", {});
    if (named.isNotEmpty() && !juce::File(named).existsAsFile())
        return "CORVEL_MUSICXML_XSD names no file: " + named;
    const auto schema = musicXmlSchema();
    if (schema == juce::File())
    {
        static const bool said = []
        {
            std::printf(
                "No MusicXML 4.0 schema on this machine (set CORVEL_MUSICXML_XSD): schema checks skipped.\n");
            return true;
        }();
        juce::ignoreUnused(said);
        return {};
    }
    const auto xmllint =
        runChild({"xmllint", "--noout", "--schema", schema.getFullPathName(), musicXml.getFullPathName()});
    if (!xmllint.started)
        return "xmllint could not be started";
    return xmllint.exitCode == 0 ? juce::String() : xmllint.output;
}

// A folder named by CORVEL_TAB_CASES_OUT keeps a copy of the file at `name` (a path in it), to read in
// notation programs by hand.
inline void keepForNotationPrograms(const juce::String& name, const juce::File& file)
{
    const auto named = juce::SystemStats::getEnvironmentVariable("CORVEL_TAB_CASES_OUT", {});
    if (named.isEmpty())
        return;
    const auto kept = juce::File(named).getChildFile(name);
    kept.getParentDirectory().createDirectory();
    file.copyFileTo(kept);
}

} // namespace rasmet::test
