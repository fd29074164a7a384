// Pages that load the calendar plug-in the way a published page does: the stylesheet and the script
// linked from the head after jQuery, the calendar's own style rules, and its script run once the
// document is ready.
import { JQUERY, PLUGIN_SCRIPT, PLUGIN_STYLESHEET } from './paths.mjs';

// Server routes for the files such a page links; jquery picks the version served as /jquery.min.js.
export function pluginRoutes({ jquery = '1.12.4' } = {}) {
  return {
    '/jquery.min.js': JQUERY[jquery],
    '/calendar-orvelle.min.js': PLUGIN_SCRIPT,
    '/calendar-orvelle.min.css': PLUGIN_STYLESHEET,
  };
}

export function calendarPage({ title = 'Calendar', style = '', body = '', ready = '' }) {
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${title}</title>
<script src="jquery.min.js"></script>
<link href="calendar-orvelle.min.css" rel="stylesheet" type="text/css">
<script type="text/javascript" src="calendar-orvelle.min.js"></script>
<style>
${style}
</style>
</head>
<body>
${body}
<script>
$(document).ready(function()
{
${ready}
});
</script>
</body>
</html>
`;
}
