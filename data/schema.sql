-- The six tables of the stock assistant's database, in SQLite form.
-- Datetimes are text "YYYY-MM-DD HH:MM:SS"; counters keep growing after deletes.

CREATE TABLE RURezad (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    stockcode VARCHAR(10),
    stockname VARCHAR(50)
);

CREATE TABLE RURezadTrade (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    stockcode  VARCHAR(10),
    stockname  VARCHAR(50),
    tradecount INTEGER,
    memo       VARCHAR(255),
    direction  VARCHAR(10),
    tradetime  DATETIME,
    feerate    REAL,
    taxrate    REAL,
    tradeprice REAL
);

-- the trade grids read one day's buys or sells at a time
CREATE INDEX RURezadTrade_tradetime_direction ON RURezadTrade (tradetime, direction);
-- the trade query finds one code or one name among the trades of every day
CREATE INDEX RURezadTrade_stockcode ON RURezadTrade (stockcode);
CREATE INDEX RURezadTrade_stockname ON RURezadTrade (stockname);

CREATE TABLE RURezadRate (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    class     VARCHAR(10),
    rate      REAL,
    usetime   DATETIME,
    direction VARCHAR(10)
);

CREATE TABLE RURezadRecord (
    stockcode VARCHAR(10),
    stockname VARCHAR(50),
    id        INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE QZOperationLog (
    StockDate          DATETIME,
    BeforeMarketPlan   TEXT,
    AfterMarketSummary TEXT,
    ExpLesson          TEXT
);

CREATE TABLE QZOperateRule (
    OperateRule TEXT
);

INSERT INTO QZOperateRule (OperateRule) VALUES ('');
