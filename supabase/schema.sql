-- Quorval's hosted backend: the two tables the application reads and their row-level security.
-- The storage buckets and their read policy are in storage.sql, run after this file.
--
-- Running this file again:
--   * a table that already exists is kept as it is, rows and columns alike: an older shape is
--     not changed (compare it with the definitions below and alter it by hand if needed);
--   * e-mail addresses of existing profile rows are lowered (see the rule on pyqs_user);
--   * the e-mail rule, the index, the grants and the policies are made anew.

-- Announcements and the quote of the home page: one row per setting.
create table if not exists public.app_settings (
  id bigint generated always as identity primary key,
  setting_key text not null unique,
  setting_value text,
  updated_at timestamptz not null default now()
);

-- Profiles, matched to the signed-in user by e-mail address. The auth service keeps addresses in
-- lower case and the application asks for the row with exactly that address, so rows are kept in
-- lower case too: a row typed as "Asha.Patel@..." would otherwise never be found.
create table if not exists public.pyqs_user (
  id uuid primary key default gen_random_uuid(),
  email text not null,
  name text,
  created_at timestamptz not null default now()
);
update public.pyqs_user set email = lower(email) where email <> lower(email);
alter table public.pyqs_user drop constraint if exists pyqs_user_email_lower_case;
alter table public.pyqs_user add constraint pyqs_user_email_lower_case check (email = lower(email));
drop index if exists public.pyqs_user_email_idx;
create index pyqs_user_email_idx on public.pyqs_user (email);

alter table public.app_settings enable row level security;
alter table public.pyqs_user enable row level security;

-- The application only reads. Rows are written from the dashboard or with the service role,
-- which bypasses row-level security.
revoke all on table public.app_settings from anon, authenticated;
revoke all on table public.pyqs_user from anon, authenticated;
grant select on table public.app_settings to anon, authenticated;
grant select on table public.pyqs_user to anon, authenticated;

-- Every policy below admits only accounts that signed in with Google: the provider list sits in
-- app_metadata, which only the auth service writes. An e-mail, phone or anonymous account (which
-- should be switched off anyway, see README.md) reads nothing.

-- Signed-in users read every setting; the anonymous role has no policy and so sees no rows.
drop policy if exists "signed-in users read settings" on public.app_settings;
create policy "signed-in users read settings" on public.app_settings
  for select to authenticated
  using (coalesce((auth.jwt() -> 'app_metadata' -> 'providers') ? 'google', false));

-- Each signed-in user reads only the rows carrying their own e-mail address.
drop policy if exists "users read their own profile" on public.pyqs_user;
create policy "users read their own profile" on public.pyqs_user
  for select to authenticated
  using (
    email = lower(auth.jwt() ->> 'email')
    and coalesce((auth.jwt() -> 'app_metadata' -> 'providers') ? 'google', false)
  );
