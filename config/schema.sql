-- The configuration database Mora_CVT.dat.
--
-- Which source systems exist and how each is opened (Mora_Driver), which
-- target tables are filled from which source queries and in which order
-- (tran), and how single target fields are computed (tranlist). The system
-- only reads this database; the rows of each source system are delivered
-- as SQL text beside this file.
--
-- Texts that name things (source systems, engines, plug-ins, target tables
-- and fields) compare without regard to letter case, as they did in the
-- original Jet database. Rule and query texts are not names: their case is
-- kept and compared exactly. The declared types give the field types that
-- readers see: VARCHAR(n) a sized text, TEXT a text of any length,
-- INTEGER a 32-bit integer.

-- One row per source system (a "driver"). Several rows may share one
-- DeviceName: the front end lists each, the readers use the first.
CREATE TABLE Mora_Driver (
  DeviceID      INTEGER,                               -- orders the source list
  DeviceName    VARCHAR(100) NOT NULL COLLATE NOCASE,  -- the source system's name
  EngineType    VARCHAR(50) COLLATE NOCASE,            -- SQLSERVER, a Jet ISAM name, or null
  UserName      VARCHAR(50),
  PassWord      VARCHAR(50),
  oledbname     VARCHAR(255),                          -- file appended to the user's location
  ConnectString VARCHAR(255),                          -- start of a connection text, or null
  Plugin        VARCHAR(64) COLLATE NOCASE             -- driver plug-in library, or null
);
CREATE INDEX Mora_Driver_DeviceName ON Mora_Driver (DeviceName);

-- One row per transfer step: every row of the source query SQLstring
-- becomes a new row of the target table "table". Steps run in ascending
-- step order; a step number links the step to its rules.
CREATE TABLE tran (
  DeviceName VARCHAR(100) COLLATE NOCASE,
  step       INTEGER NOT NULL,
  "table"    VARCHAR(64) NOT NULL COLLATE NOCASE,
  SQLstring  TEXT NOT NULL
);
CREATE INDEX tran_DeviceName_step ON tran (DeviceName, step);

-- The field rules of the steps: the target field segname is computed by
-- sqlstring, a field-function call ("AxCall component,function") or a
-- lookup query on the target database. The rules of a step carry no order.
CREATE TABLE tranlist (
  DeviceName VARCHAR(100) COLLATE NOCASE,
  step       INTEGER,
  segname    VARCHAR(64) COLLATE NOCASE,
  sqlstring  TEXT
);
CREATE INDEX tranlist_DeviceName_step ON tranlist (DeviceName, step);
