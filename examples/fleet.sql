-- SPDX-License-Identifier: MIT
-- A fleet's `veltrac --json-lines` output in SQLite, with its JSON functions
-- (Debian's sqlite3 3.38 or later), and the usual questions answered:
--
--   veltrac --json-lines dumps/* > fleet.jsonl
--   sqlite3 fleet.db -cmd ".parameter set :lines 'fleet.jsonl'" \
--                    -cmd ".parameter set :board 'SB72-MB'" < examples/fleet.sql
--
-- (quote the values: .parameter reads an SQL literal, and 123-4 unquoted is 119)
--
-- It prints one JSON object: memory per machine (bytes), machines per BIOS
-- version, populated sockets per processor version, and the machines with
-- the board named by :board. The tables `machine` and `structure` stay in
-- fleet.db for other questions.

-- One row a machine: the file and its whole document. JSON strings hold no
-- raw newline, so the lines become one array by joining them with commas.
DROP TABLE IF EXISTS structure;
DROP TABLE IF EXISTS machine;
CREATE TABLE machine AS
  SELECT json_extract(value, '$.file') AS file,
         json_extract(value, '$.smbios.version') AS smbios_version,
         value AS document
  FROM json_each('[' || replace(rtrim(CAST(readfile(:lines) AS TEXT), char(10)),
                                char(10), ',') || ']');

-- One row a structure: its machine, its place in the table, its object.
CREATE TABLE structure AS
  SELECT m.file AS file, CAST(s.key AS INTEGER) AS idx,
         json_extract(s.value, '$.type') AS type,
         json_extract(s.value, '$.handle') AS handle,
         s.value AS body
  FROM machine AS m, json_each(m.document, '$.structures') AS s;
CREATE INDEX structure_by_type ON structure (file, type, idx);

-- The first structure of each type in each machine (its BIOS, its board).
CREATE TEMP VIEW first_of_type AS
  SELECT s.* FROM structure AS s
  WHERE s.idx = (SELECT min(t.idx) FROM structure AS t
                 WHERE t.file = s.file AND t.type = s.type);

SELECT json_object(
  'memory_per_machine', (
    SELECT json_group_object(file, memory) FROM (
      SELECT m.file AS file,
             coalesce((SELECT sum(json_extract(s.body, '$.size_bytes')) FROM structure AS s
                       WHERE s.file = m.file AND s.type = 17), 0) AS memory
      FROM machine AS m ORDER BY m.file)),
  'bios_versions', (
    SELECT json_group_object(version, machines) FROM (
      SELECT json_extract(body, '$.version') AS version, count(*) AS machines
      FROM first_of_type WHERE type = 0 AND version IS NOT NULL
      GROUP BY version ORDER BY version)),
  'processors', (
    SELECT json_group_object(version, sockets) FROM (
      SELECT json_extract(body, '$.processor_version') AS version, count(*) AS sockets
      FROM structure
      WHERE type = 4 AND json_extract(body, '$.socket_populated') AND version IS NOT NULL
      GROUP BY version ORDER BY version)),
  'machines_with_board', (
    SELECT json_group_array(file) FROM (
      SELECT file FROM first_of_type
      WHERE type = 2 AND json_extract(body, '$.product') = :board ORDER BY file)));
