-- Optional: the home page's notice and quote, the same rows the local backend serves.
-- Only missing rows are added: a text edited since an earlier run is kept.
-- Edit the texts to taste; one notice line is one update on the notice board.
insert into public.app_settings (setting_key, setting_value) values
  ('app_notice_board', E'📢 New free paper: Office Assistant mock (12-05-2024) is now in the catalogue.\n\n   Revision tip: attempt one full paper every Sunday under the 3-hour timer.   \nપરીક્ષા પહેલાં બંધારણના મહત્વના અનુચ્છેદો ફરી એક વાર વાંચી લો.\nThe senior clerk full mock has been added to the paid section.'),
  ('app_quote_text', E'Every paper you practise today is one question less to fear tomorrow.')
on conflict (setting_key) do nothing;
