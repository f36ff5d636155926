// The data file of EasyShop 2000, the sample source system.
//
// EasyShop 2000 is a small legacy shop package; its configuration rows
// ship in the configuration database (config/easyshop.sql) and name the
// data file kShopDataFile, which lies in the folder given as the source
// location. makeShopSource writes that file afresh with the same content
// every time: units, suppliers, customers, goods (Chinese names, names
// with a single quote, a few empty fields) and sales bills with their
// lines, as EasyShop kept them (bill dates as YYYYMMDD text).
#pragma once

#include <filesystem>

namespace mo::cli {

inline constexpr const char* kShopSourceName = "EasyShop 2000";
inline constexpr const char* kShopDataFile = "shopdata.db";

// Rows of each table of the data file.
inline constexpr int kShopUnits = 7;
inline constexpr int kShopSuppliers = 4;
inline constexpr int kShopCustomers = 5;
inline constexpr int kShopGoods = 8;
inline constexpr int kShopBills = 12;
inline constexpr int kShopBillLines = 30;

// Writes the data file `file`, replacing what is there; throws
// std::runtime_error when it cannot.
void makeShopSource(const std::filesystem::path& file);

}  // namespace mo::cli
