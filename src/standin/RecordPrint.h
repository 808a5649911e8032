#pragma once

#include <pugixml.hpp>
#include <string_view>

namespace halvane {

// How the stand-in prints an element into a response: one element a line, no
// indentation, UTF-8.
void printElement(pugi::xml_node element, pugi::xml_writer& writer);

// True when printing the record gives stored and a line end, byte for byte:
// the stored text can then be copied in its place.
bool printsAsStored(pugi::xml_node record, std::string_view stored);

} // namespace halvane
