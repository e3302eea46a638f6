-- A step compiled into tst_upgradepaths after the shipped ones, as if shipped. It fails when
-- the database's SYS_BACK_TABLE names '升级失败', after it has written.
CREATE TABLE QV_TEST_PROBE (
  PROBE_ID VARCHAR(20),
  PRIMARY KEY (PROBE_ID)
);
INSERT INTO QV_TEST_PROBE (PROBE_ID) VALUES ('升级失败');
INSERT INTO QV_TEST_PROBE (PROBE_ID) SELECT BACK_FILE FROM SYS_BACK_TABLE WHERE BACK_FILE = '升级失败';
