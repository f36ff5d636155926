-- The database of the target system Morvane: its account sets and the
-- business tables that conversions fill.
--
-- One database holds several account sets (帐套), one per company; every
-- business row belongs to one of them through AccountID, and codes are
-- unique within an account set. Row ids are assigned by the database.
-- CvtID holds the id of the conversion run that brought a row in, so the
-- rows of one run can be found again. Codes and names compare without
-- regard to letter case, as in the original Jet database.
--
-- Declared types give the field types the conversion sees: VARCHAR(n)
-- text, INTEGER a 32-bit integer, DOUBLE, CURRENCY (four decimals), DATE.

CREATE TABLE corp (
  AccountID INTEGER PRIMARY KEY,
  CorpName  VARCHAR(50) NOT NULL COLLATE NOCASE
);

CREATE TABLE unit (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  AccountID INTEGER NOT NULL REFERENCES corp (AccountID),
  UnitCode  VARCHAR(10) NOT NULL COLLATE NOCASE,
  UnitName  VARCHAR(20) NOT NULL,
  CvtID     VARCHAR(8),
  UNIQUE (AccountID, UnitCode)
);

CREATE TABLE supplier (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  AccountID INTEGER NOT NULL REFERENCES corp (AccountID),
  SuppCode  VARCHAR(20) NOT NULL COLLATE NOCASE,
  SuppName  VARCHAR(60) NOT NULL COLLATE NOCASE,
  Contact   VARCHAR(30),
  Phone     VARCHAR(30),
  CvtID     VARCHAR(8),
  UNIQUE (AccountID, SuppCode)
);

CREATE TABLE customer (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  AccountID   INTEGER NOT NULL REFERENCES corp (AccountID),
  CustCode    VARCHAR(20) NOT NULL COLLATE NOCASE,
  CustName    VARCHAR(60) NOT NULL COLLATE NOCASE,
  NAMEPY      VARCHAR(64) COLLATE NOCASE,  -- pinyin initials of the name, for quick search
  Phone       VARCHAR(30),
  Address     VARCHAR(100),
  CreditLimit CURRENCY NOT NULL DEFAULT 0,
  SortNo      INTEGER NOT NULL DEFAULT 0,
  CvtID       VARCHAR(8),
  UNIQUE (AccountID, CustCode)
);

CREATE TABLE goods (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  AccountID  INTEGER NOT NULL REFERENCES corp (AccountID),
  GoodsCode  VARCHAR(20) NOT NULL COLLATE NOCASE,
  GoodsName  VARCHAR(60) NOT NULL COLLATE NOCASE,
  NAMEPY     VARCHAR(64) COLLATE NOCASE,
  Size       VARCHAR(30),
  UnitID     INTEGER NOT NULL REFERENCES unit (ID),
  SupplierID INTEGER REFERENCES supplier (ID),
  Price      CURRENCY NOT NULL DEFAULT 0,
  Cost       CURRENCY NOT NULL DEFAULT 0,
  CvtID      VARCHAR(8),
  UNIQUE (AccountID, GoodsCode)
);

-- A sales bill and its lines.
CREATE TABLE salebill (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  AccountID  INTEGER NOT NULL REFERENCES corp (AccountID),
  BillNo     VARCHAR(20) NOT NULL COLLATE NOCASE,
  BillDate   DATE NOT NULL,
  CustomerID INTEGER NOT NULL REFERENCES customer (ID),
  Operator   VARCHAR(20),
  Memo       VARCHAR(100),
  CvtID      VARCHAR(8),
  UNIQUE (AccountID, BillNo)
);

CREATE TABLE saleitem (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  AccountID INTEGER NOT NULL REFERENCES corp (AccountID),
  BillID    INTEGER NOT NULL REFERENCES salebill (ID),
  SeqNo     INTEGER NOT NULL,  -- order in which the lines came in
  GoodsID   INTEGER NOT NULL REFERENCES goods (ID),
  Qty       DOUBLE NOT NULL,
  Price     CURRENCY NOT NULL,
  Amount    CURRENCY NOT NULL,
  CvtID     VARCHAR(8)
);
CREATE INDEX saleitem_BillID ON saleitem (BillID);
