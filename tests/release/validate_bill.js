// Validates a CycloneDX JSON document against the format's published schema of its specVersion, as shipped
// by the format's own JavaScript library (installed by scripts/setup). Prints each violation and exits 1 on
// any; exits 2 when the schema or its validator cannot be loaded.
// Usage: NODE_PATH=DIR/node_modules node validate_bill.js BILL
const fs = require('fs');

async function main(path) {
  const text = fs.readFileSync(path, 'utf8');
  const version = JSON.parse(text).specVersion;
  const { Validation } = require('@cyclonedx/cyclonedx-library');
  const errors = await new Validation.JsonValidator(version).validate(text);
  if (errors !== null) {
    console.log(`${path}: not valid CycloneDX ${version}:`);
    for (const error of errors) console.log(`  ${error.instancePath || '/'}: ${error.message} ${JSON.stringify(error.params)}`);
    process.exit(1);
  }
  console.log(`${path}: valid CycloneDX ${version}`);
}

main(process.argv[2]).catch((error) => { console.log(`cannot validate ${process.argv[2]}: ${error}`); process.exit(2); });
