-- EasyShop 2000: a small legacy shop package (units, suppliers, customers,
-- goods with Chinese names, sales bills and their lines), converted into
-- Morvane in six steps.
--
-- Its data file shopdata.db lies in the folder the user names as the
-- source location. The step queries run on that file; the field rules run
-- on the target. Tokens used here:
--   'REP_Account'      replaced by the chosen account id, a plain number
--   'REPEX_CVTID'      selected as a column: the id of the conversion run
--   'REP_FIELD_COUNT'  selected as a column: the row counter of the step
--   'REP_<field>'      in a lookup: the current source row's value of that
--                      column, quotes doubled and the token's quotes gone,
--                      so a text key is written ''REP_<field>'' (stored
--                      as two quotes on each side) to come out quoted
--   REPEX_CVTID        in a lookup: the id of the conversion run
-- A lookup fills its 'REP_<field>' tokens from every column of the source
-- row, and a null column has no text for that: the row is then stored but
-- reported as failed. So the queries of steps with lookups turn nulls into
-- empty texts and zeros themselves; the other steps leave that to the
-- transfer.
-- In the SQL literals below every quote of a stored text is doubled again.

INSERT INTO Mora_Driver (DeviceID, DeviceName, EngineType, UserName, PassWord, oledbname,
                         ConnectString, Plugin)
VALUES (10, 'EasyShop 2000', NULL, NULL, NULL, 'shopdata.db', NULL, NULL);

INSERT INTO tran (DeviceName, step, "table", SQLstring) VALUES
('EasyShop 2000', 10, 'unit',
 'SELECT UNITCODE AS UnitCode, UNITNAME AS UnitName, ''REP_Account'' AS AccountID, '
 || '''REPEX_CVTID'' AS CvtID FROM UNITS ORDER BY UNITCODE'),
('EasyShop 2000', 20, 'supplier',
 'SELECT SUPPNO AS SuppCode, SUPPNAME AS SuppName, LINKMAN AS Contact, TEL AS Phone, '
 || '''REP_Account'' AS AccountID, ''REPEX_CVTID'' AS CvtID FROM SUPPLIER ORDER BY SUPPNO'),
('EasyShop 2000', 30, 'customer',
 'SELECT CUSTNO AS CustCode, CUSTNAME AS CustName, CUSTNAME AS NAMEPY, TEL AS Phone, '
 || 'ADDR AS Address, CREDIT AS CreditLimit, ''REP_FIELD_COUNT'' AS SortNo, '
 || '''REP_Account'' AS AccountID, ''REPEX_CVTID'' AS CvtID FROM CUSTOMER ORDER BY CUSTNO'),
('EasyShop 2000', 40, 'goods',
 'SELECT GOODSNO AS GoodsCode, GOODSNAME AS GoodsName, GOODSNAME AS NAMEPY, COALESCE(GUIGE, '''') AS Size, '
 || 'UNITCODE AS UnitID, SUPPNO AS SupplierID, PRICE AS Price, COALESCE(COST, 0) AS Cost, '
 || '''REP_Account'' AS AccountID, ''REPEX_CVTID'' AS CvtID FROM GOODS ORDER BY GOODSNO'),
-- Bill dates are kept as YYYYMMDD text by EasyShop.
('EasyShop 2000', 50, 'salebill',
 'SELECT BILLNO AS BillNo, '
 || 'substr(BILLDATE, 1, 4) || ''-'' || substr(BILLDATE, 5, 2) || ''-'' || substr(BILLDATE, 7, 2) '
 || 'AS BillDate, CUSTNO AS CustomerID, OPERATOR AS Operator, COALESCE(MEMO, '''') AS Memo, '
 || '''REP_Account'' AS AccountID, ''REPEX_CVTID'' AS CvtID FROM SALEBILL ORDER BY BILLNO'),
('EasyShop 2000', 60, 'saleitem',
 'SELECT BILLNO AS BillID, GOODSNO AS GoodsID, QTY AS Qty, PRICE AS Price, '
 || 'QTY * PRICE AS Amount, ''REP_FIELD_COUNT'' AS SeqNo, '
 || '''REP_Account'' AS AccountID, ''REPEX_CVTID'' AS CvtID FROM SALEITEM ORDER BY BILLNO, ITEMNO');

-- The field rules. A stored lookup reads, for example:
--   SELECT ID AS UnitID FROM unit WHERE AccountID='REP_Account' AND UnitCode=''REP_UnitID''
INSERT INTO tranlist (DeviceName, step, segname, sqlstring) VALUES
('EasyShop 2000', 30, 'NAMEPY', 'AxCall MoCvt.Mora_NamePY,NAMEPY'),
('EasyShop 2000', 40, 'NAMEPY', 'AxCall MoCvt.Mora_NamePY,NAMEPY'),
('EasyShop 2000', 40, 'UnitID',
 'SELECT ID AS UnitID FROM unit WHERE AccountID=''REP_Account'' AND UnitCode=''''REP_UnitID'''''),
('EasyShop 2000', 40, 'SupplierID',
 'SELECT ID AS SupplierID FROM supplier WHERE AccountID=''REP_Account'' '
 || 'AND SuppCode=''''REP_SupplierID'''''),
('EasyShop 2000', 50, 'CustomerID',
 'SELECT ID AS CustomerID FROM customer WHERE AccountID=''REP_Account'' '
 || 'AND CustCode=''''REP_CustomerID'''''),
-- A bill is found among the bills of this very run.
('EasyShop 2000', 60, 'BillID',
 'SELECT ID AS BillID FROM salebill WHERE AccountID=''REP_Account'' AND CvtID=''REPEX_CVTID'' '
 || 'AND BillNo=''''REP_BillID'''''),
('EasyShop 2000', 60, 'GoodsID',
 'SELECT ID AS GoodsID FROM goods WHERE AccountID=''REP_Account'' '
 || 'AND GoodsCode=''''REP_GoodsID''''');
