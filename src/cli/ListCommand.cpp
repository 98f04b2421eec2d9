/*
 * Implements the list command. It opens BANK with the bank reader and prints each entry, in the
 * reader's order, as one compact JSON line of name, offset and size.
 */
#include "cli/ListCommand.h"

#include <nlohmann/json.hpp>

#include "bank/BankReader.h"

namespace cw::cli {

std::string ListCommand::help() const {
    return "Usage: cratewright-cli list BANK\n"
           "\n"
           "Prints the entries of the bank file BANK in table order, one JSON object per entry\n"
           "and line (JSON Lines) with the keys name, offset (the file position of the entry's\n"
           "data; 0 for a folder) and size (in bytes).\n"
           "\n" +
           optionsAndExitStatus(
               "0 on success, 1 when BANK cannot be read or is not a bank file,\n"
               "2 for a wrong command line.\n");
}

int ListCommand::runWith(const std::vector<std::string>& operands, std::ostream& out) const {
    const bank::BankReader reader(operands[0]);
    for (const bank::BankReader::Entry& entry : reader.entries()) {
        const nlohmann::ordered_json object = {
            {"name", entry.name}, {"offset", entry.offset}, {"size", entry.size}};
        // Indent -1 keeps each object on one line, and invalid UTF-8 in a name is replaced rather
        // than thrown.
        out << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << '\n';
    }
    // Flushed so every line is out before the command returns.
    out.flush();
    return kSuccess;
}

}  // namespace cw::cli
