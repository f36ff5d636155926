// Modriver: the default driver of the conversion library ("MoCvt.modriver").
//
// MoConvert runs the configured steps of one source system: it makes the
// conversion id, opens the configuration, source and target databases,
// asks the log sink for the account set and hands each step's table to
// TransferTable, logging through the sink. TransferTable copies the rows of
// one source query into one target table under the step's field rules.
// Both return 1 or 0 as described with them; neither changes its
// arguments. Members by name, in this order: REPEX_CVTID (get/put),
// MoConvert, TransferTable.
#pragma once

#include "object.h"
#include "trantype.h"

#include <QString>

#include <cstdint>

namespace mo {

class Modriver : public Object {
 public:
  // The conversion id of the run (8 digits DDHHMMSS); empty when created.
  QString REPEX_CVTID;

  int32_t MoConvert(QString& mdbFile, QString& sDeviceName, QString& sDBN, QString& tDeviceName,
                    QString& tDBN, Value& MoLibObject);

  int32_t TransferTable(Value& SourceConn, QString& sSQL, Value& DestConn, QString& tSql,
                        const std::vector<TranType>& TranData, Value& MoLibObject);

  Value invoke(const QString& member, Call kind, Args args) override;

  // Normalises a value for a target field of the given ADO type: texts
  // lose their single quotes and null becomes "", a null date becomes
  // now, any other null the 16-bit integer 0. Throws for a value that has
  // no text form where text is needed.
  static Value FormatFieldValue(const Value& value, const Value& fieldType);

  // The conversion id of the given moment: DDHHMMSS.
  static QString conversionId(const QDateTime& when);

  // Every 'REP_Account' (quotes included, letter case exact) replaced by
  // the account id in decimal digits.
  static QString substituteAccount(const QString& text, int32_t accountId);
};

}  // namespace mo
