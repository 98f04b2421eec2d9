/*
 * Implements the extract command by opening BANK with the bank reader and handing it, with DIR, to
 * the bank extraction routine. Any exception from either is reported by OperandCommand::run with
 * exit status 1.
 */
#include "cli/ExtractCommand.h"

#include "bank/BankExtraction.h"
#include "bank/BankReader.h"

namespace cw::cli {

std::string ExtractCommand::help() const {
    return "Usage: cratewright-cli extract BANK DIR\n"
           "\n"
           "Writes every entry of the bank file BANK under the folder DIR (created when\n"
           "missing): folder entries as folders, the others as files, replacing files of the\n"
           "same name. A bank with an entry name that would land outside DIR (absolute, or\n"
           "with an empty, '.' or '..' element) is refused before anything is written, and no\n"
           "symbolic link inside DIR is followed.\n"
           "\n" +
           optionsAndExitStatus(
               "0 on success, 1 when BANK cannot be read, is not a bank file or an\n"
               "entry cannot be written, 2 for a wrong command line.\n");
}

int ExtractCommand::runWith(const std::vector<std::string>& operands, std::ostream&) const {
    // If the reader's construction throws, extractBank is never called.
    bank::BankReader reader(operands[0]);
    bank::extractBank(reader, operands[1]);
    return kSuccess;
}

}  // namespace cw::cli
