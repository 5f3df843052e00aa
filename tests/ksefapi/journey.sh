#!/usr/bin/env bash
# A user's journey with kolvex-ksef against the stand-in of KSeF on 127.0.0.1:
# status, send, status, upo, send again, a production invoice, refusals, the export.
# journey.sh BUILD_DIR PYTHON3
set -euo pipefail
build=$1
python=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d /tmp/kolvex-ksef-journey-XXXXXX)
standin=""
cleanup() {
    status=$?
    if [ -n "$standin" ]; then
        kill "$standin" 2>/dev/null || true
        wait "$standin" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "journey: $*" >&2; exit 1; }
export TMPDIR=$work
# Never the desktop's keyring: the token comes the way each step says.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$work

data=$work/data.db
"$build/kolvex-mkdata" "$data" >/dev/null
sqlite3 "$data" "UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań',
  nip='7790000008', bank='PKO', nr_konta='11222233334444555566667777', m_wystawienia='Poznań' WHERE id=1;"
for id in 1 2; do
    sqlite3 "$data" "INSERT INTO documents VALUES ($id, '000$id/2026', '123.00', '2026-05-04', '2026-05-04', 'Poznań',
      '1', 'Piekarnia Kłos', 'ul. Krótka 1', '61-001', 'Poznań', '5265877635', 'Jan Kłos', '2');
      INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
      VALUES ($id, 'Mąka', '40', 'kg', '100.00', '23', '', '2.50');"
done

token='journey-token-0123456789abcdef'
STANDIN_TOKEN=$token "$python" "$here/standin/ksef_standin.py" --port-file "$work/port" \
    --journal "$work/journal" --max-seconds 120 --fast &
standin=$!
for _ in $(seq 1 300); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || fail "the stand-in did not start"
api="http://127.0.0.1:$(cat "$work/port")/v2"
ksef() { "$build/kolvex-ksef" "$@" --data "$data" 2>"$work/said" >"$work/log"; }

ksef status || fail "status: $(cat "$work/said")"
[ "$(grep -c 'do wysłania' "$work/log")" = 2 ] || fail "status before sending: $(cat "$work/log")"

printf '%s\n' "$token" | ksef send --unsent --env test --api "$api" --verbose || fail "send: $(cat "$work/said")"
grep -q '^SQL Exec Query: INSERT INTO ksef_invoices' "$work/log" || fail "--verbose shows no statement log"
grep -q '^\[1/2\] Faktura 0001/2026 (ID 1): przyjęta, numer KSeF 7790000008-' "$work/said" || fail "$(cat "$work/said")"
grep -q '^Przyjęte przez KSeF: 2 z 2' "$work/said" || fail "$(cat "$work/said")"
if grep -q "$token" "$work/log" "$work/said" "$data"* "$work/journal"; then fail "the token was left somewhere"; fi

ksef status --env test 1 || fail "status: $(cat "$work/said")"
grep -Eq '^ID 1	0001/2026	przyjęta	7790000008-[0-9]{8}-[0-9A-F]{12}-[0-9A-F]{2}	' "$work/log" ||
    fail "status after sending: $(cat "$work/log")"

ksef upo 1 --env test --out "$work/upo.xml" || fail "upo: $(cat "$work/said")"
XML_CATALOG_FILES=$source_dir/ksef/schema/catalog.xml xmllint --noout --nonet \
    --schema "$source_dir/ksef/schema/upo-v4-3.xsd" "$work/upo.xml" 2>/dev/null || fail "the UPO is not valid"

KOLVEX_KSEF_TOKEN=$token ksef send 1 2 --env test --api "$api" || fail "send again: $(cat "$work/said")"
grep -q 'już przyjęta w KSeF' "$work/said" || fail "$(cat "$work/said")"
[ "$(grep -c '"event": "invoice"' "$work/journal")" = 2 ] || fail "an invoice was sent twice"

# A third invoice, final in production as an earlier sending left it (no test sends to
# production: its address is the program's own, and --api is only for the test one).
sqlite3 "$data" "INSERT INTO documents SELECT 3, '0003/2026', suma_brutto, data_wystawienia, data_sprzedazy,
  miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip,
  nabywca_imie, termin FROM documents WHERE id=1;
  INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
  VALUES (3, 'Mąka', '40', 'kg', '100.00', '23', '', '2.50');
  INSERT INTO ksef_invoices (document_id, environment, status, ksef_number, xml)
  VALUES (3, 'prod', 'accepted', '7790000008-20260504-0100001AF629-9B', '<Faktura/>');"
if KOLVEX_KSEF_TOKEN=$token ksef send 3 --env prod --api "$api"; then fail "production went to a stand-in"; fi
grep -q -- '--api wolno podać tylko z --env test' "$work/said" || fail "$(cat "$work/said")"
[ "$(grep -c '"event": "invoice"' "$work/journal")" = 2 ] || fail "the stand-in got a production invoice"
if sqlite3 "$data" "UPDATE documents SET suma_brutto='0.00' WHERE id=3" 2>"$work/refused"; then
    fail "a production invoice was changed"
fi
grep -q 'jest ostateczna: nie można jej zmienić ani usunąć' "$work/refused" || fail "$(cat "$work/refused")"
if sqlite3 "$data" "REPLACE INTO documents (id, numer) VALUES (3, '0003/2026')" 2>"$work/refused"; then
    fail "a production invoice was replaced"
fi
sqlite3 "$data" "UPDATE documents SET suma_brutto='0.00' WHERE id=2" || fail "a test invoice stays changeable"

if KOLVEX_KSEF_TOKEN=$token ksef send 2 --env test --api http://ksef.example.com/v2; then
    fail "plain http went elsewhere than this machine"
fi
grep -q 'tylko z tym komputerem' "$work/said" || fail "$(cat "$work/said")"

mkdir "$work/out"
"$build/kolvex-ksef" --data "$data" --out "$work/out" 1 >/dev/null 2>&1 || fail "the export"
[ -s "$work/out/FA3_0001_2026.xml" ] || fail "the export wrote nothing"
echo "journey: 1 passed, 0 failed"
