// What the page tests and the SCORM tests share: Debian's browsers started through
// puppeteer-core in a given language, and the pupil's controls found as a screen reader finds
// them and used with trusted input.
import puppeteer from "puppeteer-core";

// Chromium, or Firefox over WebDriver BiDi, headless, asking pages for this language.
export function launchBrowser(engine, language) {
  if (engine === "chromium") {
    return puppeteer.launch({
      executablePath: "/usr/bin/chromium",
      headless: true,
      args: [
        "--no-sandbox", "--disable-gpu", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--no-first-run",
        `--lang=${language}`, `--accept-lang=${language}`,
      ],
    });
  }
  return puppeteer.launch({
    browser: "firefox",
    executablePath: "/usr/bin/firefox-esr",
    headless: true,
    extraPrefsFirefox: {
      "intl.accept_languages": language,
      "intl.locale.requested": language,
    },
  });
}

// What a screen reader finds: the control with this role and accessible name.
export function find(context, name, role) {
  return context.waitForSelector(`::-p-aria([name="${name}"][role="${role}"])`, { timeout: 30000 });
}

// (Scrolled to first, as a pupil scrolls to it where the page scrolls: on a phone held sideways.)
export async function clickCentre(page, handle) {
  await handle.evaluate((node) => node.scrollIntoView({ block: "nearest", inline: "nearest" }));
  const area = await handle.boundingBox();
  await page.mouse.click(area.x + area.width / 2, area.y + area.height / 2);
}
