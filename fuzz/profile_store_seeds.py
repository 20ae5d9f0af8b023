#!/usr/bin/env python3
"""Writes the profile_store fuzz target's seeds and regression inputs.

Each input is: a flag byte (bit 0: the target repairs a write-ahead log's checksums; bit 1: the journal
is a rollback journal), the database's length (4 bytes, little-endian), the database bytes, then the
bytes of the journal beside it.
The profiles use the store's own layout; most use 512-byte pages so that inputs stay small.

    fuzz/profile_store_seeds.py        (run from anywhere; rewrites the files it owns)
"""
import os
import shutil
import sqlite3
import struct
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = os.path.join(HERE, "corpus", "profile_store")
REGRESSIONS = os.path.join(HERE, "corpus", "regressions", "profile_store")

SCHEMA = """
CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB) WITHOUT ROWID;
PRAGMA application_id = 1297045584;
PRAGMA user_version = 1;
"""
INT, FLOAT, STRING = 0, 1, 2


def connect(path, page_size):
    db = sqlite3.connect(path, isolation_level=None)
    db.execute(f"PRAGMA page_size = {page_size}")
    db.execute("PRAGMA journal_mode = WAL")
    db.execute("PRAGMA wal_autocheckpoint = 0")
    return db


def put(db, rows):
    db.execute("BEGIN")
    for key, kind, value in rows:
        db.execute(
            "INSERT INTO prefs VALUES(?, ?, ?) ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
            "value = excluded.value",
            (key, kind, value),
        )
    db.execute("COMMIT")


def snapshot(path):
    """The database and its log as they are on disk right now (the connection still open)."""
    def read(p):
        return open(p, "rb").read() if os.path.exists(p) else b""

    return read(path), read(path + "-wal")


def close_checkpointed(db):
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.close()


GAME_ROWS = [
    ("haveCoins", INT, 1000),
    ("volume", FLOAT, 0.5),
    ("player", STRING, b"Ann"),
    ("level", INT, -2147483648),
    ("nan", FLOAT, 0x7FC01234),  # a NaN float's bits, as the store keeps them
    ("empty", STRING, b""),
]


def profile(work, name, page_size=512, rows=GAME_ROWS):
    path = os.path.join(work, name)
    db = connect(path, page_size)
    db.executescript("BEGIN;" + SCHEMA + "COMMIT;")
    put(db, rows)
    return path, db


def other_database(work, name, sql):
    path = os.path.join(work, name)
    db = connect(path, 512)
    db.executescript(sql)
    return path, db


def hot_journal(work, name, page_size=512):
    """A rollback-mode database and the journal a process left when it died inside a transaction."""
    path = os.path.join(work, name)
    db = sqlite3.connect(path, isolation_level=None)
    db.execute(f"PRAGMA page_size = {page_size}")
    db.execute("CREATE TABLE t(x)")
    db.execute("INSERT INTO t VALUES('before')")
    db.close()
    pid = os.fork()
    if pid == 0:
        db = sqlite3.connect(path, isolation_level=None)
        db.execute("PRAGMA cache_size = 1")
        db.execute("BEGIN")
        for i in range(20):
            db.execute("INSERT INTO t VALUES(?)", (bytes([i]) * 300,))
        os._exit(0)
    os.waitpid(pid, 0)
    return open(path, "rb").read(), open(path + "-journal", "rb").read()


def pack(flags, db_bytes, wal_bytes):
    return bytes([flags]) + struct.pack("<I", len(db_bytes)) + db_bytes + wal_bytes


def main():
    work = tempfile.mkdtemp(prefix="moxie-profile-seeds-")
    seeds, regressions = {}, {}
    try:
        path, db = profile(work, "closed.db")
        close_checkpointed(db)
        seeds["profile.bin"] = pack(0, *snapshot(path))

        path, db = profile(work, "closed4k.db", page_size=4096)
        close_checkpointed(db)
        seeds["profile_4k_pages.bin"] = pack(0, *snapshot(path))

        # Changes since the last checkpoint live only in the log.
        path, db = profile(work, "logged.db")
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        put(db, [("haveCoins", INT, 1200), ("name", STRING, b"x" * 700), ("volume", FLOAT, 0.25)])
        db.execute("DELETE FROM prefs WHERE key = 'empty'")
        seeds["profile_and_log.bin"] = pack(1, *snapshot(path))
        db.close()

        # A new profile whose table exists only in the log.
        path = os.path.join(work, "fresh.db")
        db = connect(path, 512)
        db_bytes, _ = snapshot(path)
        db.executescript("BEGIN;" + SCHEMA + "COMMIT;")
        put(db, GAME_ROWS[:3])
        seeds["fresh_in_log.bin"] = pack(1, db_bytes, snapshot(path)[1])
        db.close()

        # Entries the store must skip: a type code with a value it cannot hold, an int beyond 32 bits, a
        # string over the limit, a key that is not text.
        path, db = profile(work, "odd.db", page_size=4096,
                           rows=GAME_ROWS[:2] + [
                               ("wrong", INT, b"blob"),
                               ("big", INT, 1 << 40),
                               ("floatbits", FLOAT, -1),
                               ("code", 7, 1),
                               ("long", STRING, b"y" * 65537),
                               ("text", STRING, "as text"),
                           ])
        db.execute("BEGIN")
        db.execute("INSERT INTO prefs VALUES(?, 0, 1)", (b"blobkey",))
        db.execute("COMMIT")
        close_checkpointed(db)
        seeds["odd_entries.bin"] = pack(0, *snapshot(path))

        path, db = other_database(
            work, "scores.db",
            "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);")
        other_db, other_wal = snapshot(path)
        seeds["other_database.bin"] = pack(1, other_db, other_wal)
        db.close()

        path, db = other_database(work, "emptied.db", "CREATE TABLE t(x); DROP TABLE t;")
        emptying_wal = snapshot(path)[1]
        db.close()

        seeds["nothing.bin"] = pack(0, b"", b"")
        seeds["log_without_database.bin"] = pack(1, b"", other_wal)

        torn_db, torn_journal = hot_journal(work, "torn.db")
        seeds["rollback_journal.bin"] = pack(2, torn_db, torn_journal)

        # A log of another database beside a profile: it must be moved aside with the untouched profile,
        # never checkpointed into it. A rollback journal beside a profile is another database's too.
        profile_db = seeds["profile.bin"][5:]
        regressions["foreign_rollback_journal.bin"] = pack(2, profile_db, torn_journal)
        regressions["foreign_log.bin"] = pack(0, profile_db, other_wal)
        regressions["emptying_log.bin"] = pack(0, profile_db, emptying_wal)
    finally:
        shutil.rmtree(work)

    for folder, files in ((SEEDS, seeds), (REGRESSIONS, regressions)):
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
