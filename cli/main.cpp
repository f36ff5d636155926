// mocvt: the command-line front end of the conversion.
//
//   mocvt run --source NAME --from LOCATION --to TARGET [--config FILE] [--account NAME]
//   mocvt list [--config FILE]
//   mocvt demo [--out DIR]
//
// It takes the same road as the desktop program (the conversion library
// registered, "Mocvt.MoLib" created and its MoConvert called by name);
// the account-set window is replaced by --account or a terminal prompt.
#include "codepage.h"
#include "commands.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

QString fromArgument(const std::string& text) {
  return mo::fromLocalePage(QByteArray::fromStdString(text));
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  QCoreApplication application(argc, argv);

  CLI::App app{"Converts the data of a legacy business package into a Morvane database.", "mocvt"};
  app.require_subcommand(1);

  std::string source, from, to, runConfig, account;
  CLI::App* run = app.add_subcommand("run", "Convert a source system into a Morvane database");
  run->add_option("--source", source, "Source system, as `mocvt list` names it")->required();
  run->add_option("--from", from, "Where the source data is (a file, a folder, server\\database)")
      ->required();
  run->add_option("--to", to, "The Morvane database to convert into")->required();
  run->add_option("--config", runConfig,
                  "Configuration database (default: Mora_CVT.dat beside mocvt)");
  CLI::Option* accountOption =
      run->add_option("--account", account, "Name of the account set to convert into");

  std::string listConfig;
  CLI::App* list = app.add_subcommand("list", "List the source systems, one per line");
  list->add_option("--config", listConfig,
                   "Configuration database (default: Mora_CVT.dat beside mocvt)");

  std::string out = "morvane-demo";
  CLI::App* demo = app.add_subcommand(
      "demo", "Make the sample source system and a fresh Morvane database, and convert");
  demo->add_option("--out", out, "Folder for the sample databases")->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0)
      return app.exit(e);  // --help
    std::fprintf(stderr, "mocvt: %s\n\n%s", e.what(), app.help().c_str());
    return mo::cli::kExitUsage;
  }

  if (*run) {
    mo::cli::RunOptions options{fromArgument(source), fromArgument(from), fromArgument(to),
                                fromArgument(runConfig), std::nullopt};
    if (*accountOption)
      options.account = fromArgument(account);
    return mo::cli::runCommand(options);
  }
  if (*list)
    return mo::cli::listCommand(fromArgument(listConfig));
  return mo::cli::demoCommand(fromArgument(out));
}
