-- Kolvex data file. Every value is kept as text (TEXT affinity); id is the row key the
-- engine assigns when a row is inserted with NULL for it. AUTOINCREMENT: an id once given
-- (say of a deleted invoice) is never given again, so a window still holding it can never
-- reach another record. Files made before it keep working as they are.

CREATE TABLE config (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    firma TEXT,
    ulica_nr TEXT,
    kod TEXT,
    miasto TEXT,
    nip TEXT,
    imie TEXT,
    nazwisko TEXT,
    bank TEXT,
    nr_konta TEXT,
    nr_konta2 TEXT,
    m_wystawienia TEXT,
    tel TEXT
);

CREATE TABLE StawkiVat (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa TEXT,
    stawka TEXT
);

CREATE TABLE JednostkiMiary (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa TEXT,
    jednostka TEXT
);

CREATE TABLE dni (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ile TEXT
);

CREATE TABLE clients (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    firma TEXT,
    symbol TEXT,
    ulica_nr TEXT,
    kod TEXT,
    miasto TEXT,
    nip TEXT,
    imie TEXT,
    nazwisko TEXT,
    tel TEXT,
    tel2 TEXT,
    email TEXT,
    www TEXT
);

CREATE TABLE products (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kod TEXT,
    nazwa TEXT,
    netto TEXT,
    vat TEXT,
    typ TEXT,
    jm TEXT,
    marza TEXT,
    magazyn TEXT,
    pkwiu TEXT
);

CREATE TABLE documents (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    numer TEXT,
    suma_brutto TEXT,
    data_wystawienia TEXT,
    data_sprzedazy TEXT,
    miejsce_wystawienia TEXT,
    forma_platnosci TEXT,
    nabywca_nazwa TEXT,
    nabywca_adres TEXT,
    nabywca_kod TEXT,
    nabywca_miasto TEXT,
    nabywca_nip TEXT,
    nabywca_imie TEXT,
    termin TEXT
);

CREATE TABLE documents_zamowienie (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    id_document TEXT,
    nazwa TEXT,
    ilosc TEXT,
    jm TEXT,
    suma_netto TEXT,
    vat TEXT,
    pkwiu TEXT,
    netto TEXT
);

CREATE INDEX documents_numer ON documents(numer);
CREATE INDEX documents_zamowienie_id_document ON documents_zamowienie(id_document);

-- The rows every new data file starts with.
INSERT INTO config VALUES (1, '', '', '', '', '', '', '', '', '', '', '', '');

INSERT INTO dni (id, ile) VALUES (1, '7');
INSERT INTO dni (id, ile) VALUES (2, '14');
INSERT INTO dni (id, ile) VALUES (3, '21');
INSERT INTO dni (id, ile) VALUES (4, '30');
INSERT INTO dni (id, ile) VALUES (5, '60');

INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (1, '23', '23');
INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (2, '8', '8');
INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (3, '5', '5');
INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (4, '0', '0');
INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (5, 'zw', 'zw');

INSERT INTO JednostkiMiary (id, nazwa, jednostka) VALUES (1, 'sztuka', 'szt.');
INSERT INTO JednostkiMiary (id, nazwa, jednostka) VALUES (2, 'godzina', 'godz.');
INSERT INTO JednostkiMiary (id, nazwa, jednostka) VALUES (3, 'kilogram', 'kg');
INSERT INTO JednostkiMiary (id, nazwa, jednostka) VALUES (4, 'metr', 'm');
INSERT INTO JednostkiMiary (id, nazwa, jednostka) VALUES (5, 'usługa', 'usł.');
INSERT INTO JednostkiMiary (id, nazwa, jednostka) VALUES (6, 'komplet', 'kpl.');
