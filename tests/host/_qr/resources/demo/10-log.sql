-- A log for the runner's tests: four rows a day at every register of the demonstration chain,
-- over the 120 days up to :ULTIMO_DIA, in time order; what each row holds follows from its
-- register and time, so that a filter's rows can be counted by the database itself.
CREATE TABLE LOGCTRLACES (
    IDLOGCTRLACES INTEGER NOT NULL PRIMARY KEY,
    CDFILIAL CHAR(4) NOT NULL,
    CDCAIXA CHAR(3) NOT NULL,
    IDCTRLACES VARCHAR(15) NOT NULL,
    DTCTRLACES TIMESTAMP NOT NULL,
    CDOPERADOR VARCHAR(10),
    NMOPERADOR VARCHAR(30),
    CDSUPERVISOR VARCHAR(10),
    NMSUPERVISOR VARCHAR(30),
    DSOBSERVACAO VARCHAR(100));
WITH RECURSIVE
    DIA(N) AS (SELECT 0 UNION ALL SELECT N + 1 FROM DIA WHERE N < 119),
    HORA(H, OPERACAO, OBSERVACAO) AS (VALUES (8, 'ABE_CXA', NULL), (11, 'SAN_CXA', 'Sangria de R$ 200,00'),
                                             (15, 'CAN_ULT', 'Cliente desistiu do item'), (19, 'FEC_CXA', NULL))
INSERT INTO LOGCTRLACES (CDFILIAL, CDCAIXA, IDCTRLACES, DTCTRLACES, CDOPERADOR, NMOPERADOR, CDSUPERVISOR,
                         NMSUPERVISOR, DSOBSERVACAO)
SELECT C.CDFILIAL, C.CDCAIXA, H.OPERACAO,
       DATE(:ULTIMO_DIA, '-' || D.N || ' days') || ' ' || PRINTF('%02d:%02d:00', H.H, CAST(C.CDCAIXA AS INTEGER) * 7),
       C.CDFILIAL || C.CDCAIXA, 'Operador ' || C.CDFILIAL || '-' || C.CDCAIXA,
       C.CDFILIAL || '9', 'Supervisor da filial ' || C.CDFILIAL, H.OBSERVACAO
FROM DIA D, HORA H, CAIXA C
ORDER BY 4, C.CDFILIAL, C.CDCAIXA;
